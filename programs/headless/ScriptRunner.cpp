/*
 * Plays a text script against a windowless game and reports on each command, so that a whole
 * session can be checked by exit code. run reads a line, splitWords cuts it into words, and
 * command sends it to action, check or print; the first two look the verb up in a table that holds
 * its argument counts and its method. Actions clear the marks of the audio, system and log before
 * they run, so the checks after an action see just what it caused. runHeadless does the start-up
 * checks, opens the recording, locks the data folder and then runs the script.
 */
#include "programs/headless/ScriptRunner.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "game/hints/Hints.h"
#include "game/engine/SceneDirector.h"
#include "host/DesktopControls.h"
#include "programs/window/CanvasSnapshot.h"
#include "support/model/PlayerSettings.h"
#include "support/model/Settings.h"
#include "programs/headless/HeadlessRun.h"
#include "host/SessionRecorder.h"
#include "platform/common/NumberText.h"
#include "platform/common/DataFolderLock.h"
#include "platform/common/RecordFile.h"
#include "platform/common/SettingsPlace.h"
#include "support/model/LibConsts.h"

namespace pm {

namespace {

// The whole word must be the number: "12x" stops after two of three characters and is refused,
// though out already holds 12. stoll throws on words without digits and on values out of range,
// and both end as false here.
bool parseInt(const std::string& s, long long& out) {
    if (s.empty()) return false;
    size_t used = 0;
    try {
        out = std::stoll(s, &used);
    } catch (...) {
        return false;
    }
    return used == s.size();
}

// Truth values become 1 and 0, the form in which level variables are read, so a script can write
// either "true" or "1" for one.
bool parseNumber(const std::string& s, double& out) {
    if (s == "true") {
        out = 1;
        return true;
    }
    if (s == "false") {
        out = 0;
        return true;
    }
    return parseFiniteNumber(s, out);
}

// The target a finger finds hardest: the least picture on the canvas, the shorter side on a tie.
SceneObject* smallestTarget(const std::vector<SceneObject*>& targets) {
    // Pairs compare by area first, then by the shorter side: 10 by 40 and 20 by 20 both cover 400,
    // and the first wins with 10 against 20. On a full tie the earlier target stays. An empty list
    // gives null, which callers must test.
    SceneObject* best = nullptr;
    auto size = [](SceneObject* o) {
        Rect r = o->tapRect().onCanvas();
        return std::make_pair(r.w * r.h, std::min(r.w, r.h));
    };
    for (SceneObject* o : targets) {
        if (!best || size(o) < size(best)) best = o;
    }
    return best;
}

// Outlines every target's grown area over the canvas, and the smallest target's with a heavier
// line and a tint, so that a person sees what each finger-sized area takes.
void appendTouchAreas(DisplayList& list, SceneDirector& director) {
    std::vector<SceneObject*> targets = director.touchTargets();
    SceneObject* smallest = smallestTarget(targets);
    // Four bars drawn inside the rectangle's edges, so the outline does not reach past the area it
    // shows. For a width of 100 and a line of 3 the right bar starts at x + 97.
    auto outline = [&](Rect r, float line, uint32_t color) {
        for (Rect edge : {Rect{r.x, r.y, r.w, line}, Rect{r.x, r.y + r.h - line, r.w, line}, Rect{r.x, r.y, line, r.h},
                          Rect{r.x + r.w - line, r.y, line, r.h}}) {
            list.items.push_back(DrawItem::fill(edge, color));
        }
    };
    for (SceneObject* o : targets) {
        // The smallest is left out here and appended after the loop, so its tint and heavier line
        // come later in the list than its neighbours' outlines.
        if (o != smallest) outline(director.touchArea(*o), 1.5f, 0x00E5FFFF);
    }
    if (!smallest) return;
    Rect area = director.touchArea(*smallest);
    list.items.push_back(DrawItem::fill(area, 0xFF2D9550));
    outline(area, 3, 0xFF2D95FF);
    outline(smallest->tapRect(), 1.5f, 0xFFFFFFFF);
}

// Any other word gives false and leaves out as it was.
bool parseYesNo(const std::string& s, bool& out) {
    if (s == "yes") out = true;
    else if (s == "no") out = false;
    else return false;
    return true;
}

// Default stream formatting gives six significant digits, so 1234567 reads 1.23457e+06. The text
// is for reports; the checks compare the numbers themselves.
std::string numberText(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Lets the sound checks tell a misspelt name from a sound that did not play; without it "played X
// 0" would hold for any typing error.
bool knownSound(const std::string& name) {
    for (const SoundInfo& s : kSoundTable) {
        if (name == s.field) return true;
    }
    return false;
}

// A canvas coordinate as the engine holds it; far-off values stay far off instead of overflowing.
float canvasCoord(double v) {
    // Converting a double beyond float's range is undefined in C++, so the value is clamped first:
    // 1e300 becomes the largest float, about 3.4e38.
    return static_cast<float>(std::clamp(v, -static_cast<double>(std::numeric_limits<float>::max()),
                                         static_cast<double>(std::numeric_limits<float>::max())));
}

// A day of game time: longer waits and tick runs are mistakes in a script, and would run for hours.
constexpr long long kLongestWaitMs = 24LL * 60 * 60 * 1000;
// Both limits cover the same day: 2073600 ticks over 86400 seconds are 24 ticks a second.
constexpr long long kMostTicks = kLongestWaitMs * Clock::kUnitsPerMs / Clock::kTickUnits;
// The verbs' usage lines name the limits.
static_assert(kLongestWaitMs == 86400000 && kMostTicks == 2073600);

// Null when no row has the name. The tables are static, so the pointer stays good while the verb
// runs, even across a restart.
template <class V>
const V* findVerb(std::span<const V> verbs, const std::string& name) {
    for (const V& v : verbs) {
        if (name == v.name) return &v;
    }
    return nullptr;
}

}  // namespace

// The game starts here, before any line is read. What should stop a run without touching the data
// folder has to be checked before this, as runHeadless does.
ScriptRunner::ScriptRunner(const Options& options, const char* argv0, std::ostream& out)
    : options_(options), out_(out), run_(std::make_unique<HeadlessRun>(options, argv0)) {}

// HeadlessRun is a complete type here, which deleting it through run_ needs.
ScriptRunner::~ScriptRunner() = default;

// Blanks outside quotes part the words, and quotes vanish: tap "big door" gives two words, and a"b
// c"d gives the single word ab cd. There is no escape, so a word cannot contain a quote. False
// means a quote was left open, and words is then incomplete.
bool ScriptRunner::splitWords(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    std::string word;
    bool inQuotes = false;
    bool hasWord = false;
    for (char c : line) {
        if (inQuotes) {
            if (c == '"') inQuotes = false;
            else word += c;
        } else if (c == '"') {
            inQuotes = true;
            // Set at the opening quote, so that "" yields an empty word instead of none; the toast
            // and hint checks use it to expect nothing on show.
            hasWord = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (hasWord) words.push_back(word);
            word.clear();
            hasWord = false;
        } else {
            word += c;
            hasWord = true;
        }
    }
    if (inQuotes) return false;
    if (hasWord) words.push_back(word);
    return true;
}

// Clears the sounds started, the addresses opened and the log lines noted so far. Loops still
// playing are kept, as they are state and not events.
void ScriptRunner::markAll() {
    run_->audio().mark();
    run_->system().mark();
    run_->log().mark();
}

// A failed expectation is reported at once but does not end the script: run goes on with the next
// line and remembers the failure for its result.
ScriptRunner::Outcome ScriptRunner::fail(int lineNo, const std::string& expected, const std::string& got) {
    out_ << "FAIL line " << lineNo << ": expected " << expected << ", got " << got << "\n";
    return Outcome::Failed;
}

namespace {

// The longest script line: a recording's header holds a whole store (at most 4 MiB) in one line,
// encoded; anything longer is no script, and reading it whole could take all memory.
constexpr size_t kMaxLineBytes = 12u << 20;

// End means that nothing was left to read. An empty line is a Line with no text, and so is a last
// line that lacks its newline but has text.
enum class LineRead { Line, End, TooLong };

// One line without its newline, of at most kMaxLineBytes.
LineRead readLine(std::istream& in, std::string& line) {
    line.clear();
    for (;;) {
        // Read byte by byte, so that the limit is tested while the line grows and not after it has
        // been taken into memory.
        int c = in.get();
        if (c == std::char_traits<char>::eof()) return line.empty() ? LineRead::End : LineRead::Line;
        if (c == '\n') return LineRead::Line;
        // Tested before the byte is added, so a line of exactly 12582912 bytes still passes and
        // the next byte is refused.
        if (line.size() >= kMaxLineBytes) return LineRead::TooLong;
        line.push_back(static_cast<char>(c));
    }
}

}  // namespace

// The result becomes the exit code: 0 when all went well, 1 when some expectation failed, 2 when
// the script itself is wrong or unreadable. A script error stops the run on the spot, as the lines
// after it may depend on what was not done.
int ScriptRunner::run(std::istream& in) {
    bool failed = false;
    std::string line;
    int lineNo = 0;
    for (LineRead read; (read = readLine(in, line)) != LineRead::End;) {
        ++lineNo;
        if (read == LineRead::TooLong) {
            out_ << "script error line " << lineNo << ": the line is longer than " << (kMaxLineBytes >> 20)
                 << " MiB\n";
            return 2;
        }
        // Blank lines and lines that begin with # are skipped but still counted. The test also
        // ensures that words holds at least one entry, which command relies on when it reads
        // words[0]. A # further along is an ordinary character.
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        Words words;
        if (!splitWords(line, words)) {
            out_ << "script error line " << lineNo << ": unclosed quote: " << line << "\n";
            return 2;
        }
        error_.clear();
        Outcome outcome = command(words, lineNo);
        if (outcome == Outcome::ScriptError) {
            out_ << "script error line " << lineNo << ": " << error_ << ": " << line << "\n";
            return 2;
        }
        if (outcome == Outcome::Failed) failed = true;
    }
    // A read error is not the end of the script: what was left unread never ran.
    if (in.bad()) {
        out_ << "script error line " << lineNo + 1 << ": the script could not be read further\n";
        return 2;
    }
    out_.flush();
    return failed ? 1 : 0;
}

// Checks and prints skip the clearing of marks and the pumping of events that action does, so any
// number of them can look at the result of the same action.
ScriptRunner::Outcome ScriptRunner::command(const Words& words, int lineNo) {
    const std::string& verb = words[0];
    if (verb == "expect") return check(words, lineNo);
    if (verb == "print") return print(words);
    return action(words, lineNo);
}

// Each row holds the name, the usage text, the least and most arguments without the verb, the
// method, and whether it works outside the game. Restart alone sets that last flag, so it also
// runs after the game has exited. A method still returns BadArgs for what the counts cannot catch.
std::span<const ScriptRunner::Verb> ScriptRunner::actions() {
    static const Verb table[] = {
        {"tick", "tick [N] (N at most 2073600, a day)", 0, 1, &ScriptRunner::doTick},
        {"wait", "wait MS (MS at most 86400000, a day)", 1, 1, &ScriptRunner::doWait},
        {"tap", "tap NAME", 1, 1, &ScriptRunner::doTap},
        {"tapat", "tapat X Y", 2, 2, &ScriptRunner::doTapAt},
        {"key", "key back|menu|home|hint|tab|shift-tab|enter|left|right|escape|reveal|unreveal", 1, 1, &ScriptRunner::doKey},
        {"deactivate", "deactivate | activate", 0, 0, &ScriptRunner::doLifecycle},
        {"activate", "deactivate | activate", 0, 0, &ScriptRunner::doLifecycle},
        {"dialog", "dialog K", 1, 1, &ScriptRunner::doDialog},
        {"ad", "ad close", 1, 1, &ScriptRunner::doAd},
        {"sync", "sync", 0, 0, &ScriptRunner::doSync},
        {"restart", "restart", 0, 0, &ScriptRunner::doRestart, true},
        {"pointer", "pointer down|move|up X Y | pointer cancel", 1, 3, &ScriptRunner::doPointer},
        {"snapshot", "snapshot FILE [WIDTH] [targets] (WIDTH 80 to 1600, default 800)", 1, 3, &ScriptRunner::doSnapshot},
        {"visit", "visit N (a scene 1 to 201 with a layout)", 1, 1, &ScriptRunner::doVisit},
    };
    return table;
}

// The counts leave out both "expect" and the check's name, so a method finds its first argument in
// w[2]. The dialog row here looks at a dialog, while the one among the actions answers it.
std::span<const ScriptRunner::Verb> ScriptRunner::checks() {
    static const Verb table[] = {
        {"scene", "scene N", 1, 1, &ScriptRunner::expectScene},
        {"var", "var NAME VALUE", 2, 2, &ScriptRunner::expectVar},
        {"look", "look NAME K", 2, 2, &ScriptRunner::expectLook},
        {"shown", "shown NAME yes|no", 2, 2, &ScriptRunner::expectShown},
        {"pos", "pos NAME X Y", 3, 3, &ScriptRunner::expectPos},
        {"armed", "armed NAME yes|no", 2, 2, &ScriptRunner::expectArmed},
        {"progress", "progress N", 1, 1, &ScriptRunner::expectProgress},
        {"played", "played SOUND [COUNT]", 1, 2, &ScriptRunner::expectPlayed},
        {"playing", "playing SOUND COUNT", 2, 2, &ScriptRunner::expectPlaying},
        {"silent", "silent", 0, 0, &ScriptRunner::expectSilent},
        {"opened", "opened TEXT", 1, 1, &ScriptRunner::expectOpened},
        {"dialog", "dialog TEXT", 1, 1, &ScriptRunner::expectDialog},
        {"nodialog", "nodialog", 0, 0, &ScriptRunner::expectNoDialog},
        {"toast", "toast TEXT (\"\": none on show)", 1, 1, &ScriptRunner::expectToast},
        {"log", "log TEXT", 1, 1, &ScriptRunner::expectLog},
        {"setting", "setting music|effects N | setting fullscreen yes|no | setting language CODE|device", 2, 2,
         &ScriptRunner::expectSetting},
        {"hint", "hint TEXT", 1, 1, &ScriptRunner::expectHint},
        {"marked", "marked NAME|nothing", 1, 1, &ScriptRunner::expectMarked},
        {"focus", "focus NAME|none", 1, 1, &ScriptRunner::expectFocus},
        {"revealed", "revealed N", 1, 1, &ScriptRunner::expectRevealed},
    };
    return table;
}

// Runs one action between two bits of housekeeping: marks are cleared and waiting events delivered
// before it, and events due now are delivered after it. Wrong argument counts and a method's own
// BadArgs both end as the usage message.
ScriptRunner::Outcome ScriptRunner::action(const Words& w, int lineNo) {
    const Verb* verb = findVerb(actions(), w[0]);
    if (!verb) {
        error_ = "unknown command " + w[0];
        return Outcome::ScriptError;
    }
    // Once the game has asked to exit, actions succeed without effect until a restart. The marks
    // are cleared all the same, so a following "expect silent" does not trip over sounds from
    // before.
    if (!verb->outsideGame && run_->system().exitRequested()) {
        // Nothing runs any more, so the arguments are not looked at.
        markAll();
        out_ << "app has exited: " << w[0] << " ignored\n";
        return Outcome::Ok;
    }
    size_t args = w.size() - 1;
    Outcome outcome = Outcome::BadArgs;
    if (args >= verb->minArgs && args <= verb->maxArgs) {
        // What the last action command caused is counted from here: downloads that ended meanwhile included.
        markAll();
        // Delivered before the verb acts and after the marks are cleared, so what these events
        // cause counts towards this command.
        if (!verb->outsideGame) run_->host().pumpEvents();
        outcome = (this->*verb->run)(w, lineNo);
    }
    if (outcome == Outcome::BadArgs) {
        error_ = std::string("usage: ") + verb->usage;
        return Outcome::ScriptError;
    }
    // Platform events due now (an advert's status, say) arrive before the next command.
    if (outcome == Outcome::Ok && !verb->outsideGame && !run_->system().exitRequested()) run_->clock().advanceMs(0);
    // Untouched says that the game was not acted on, as after a snapshot or a tap on something
    // untappable. It skips the clock's step above and is a success for the script.
    if (outcome == Outcome::Untouched) return Outcome::Ok;
    return outcome;
}

// Looks at the game without moving it: no marks are cleared, no events pumped and no time passes.
// It works after an exit as well, as it does not ask for one. Success prints "ok", while a failure
// has already been printed by fail.
ScriptRunner::Outcome ScriptRunner::check(const Words& w, int lineNo) {
    if (w.size() < 2) {
        error_ = "usage: expect WHAT ...";
        return Outcome::ScriptError;
    }
    const Verb* verb = findVerb(checks(), w[1]);
    if (!verb) {
        error_ = "unknown check " + w[1];
        return Outcome::ScriptError;
    }
    size_t args = w.size() - 2;
    Outcome outcome = args >= verb->minArgs && args <= verb->maxArgs ? (this->*verb->run)(w, lineNo) : Outcome::BadArgs;
    if (outcome == Outcome::BadArgs) {
        error_ = std::string("usage: expect ") + verb->usage;
        return Outcome::ScriptError;
    }
    if (outcome == Outcome::Ok) out_ << "ok\n";
    return outcome;
}

// A bare "tick" is one tick and "tick 0" is allowed. The loop asks after each tick whether the
// game has exited, so that no further time passes in a game that is over.
ScriptRunner::Outcome ScriptRunner::doTick(const Words& w, int) {
    long long n = 1;
    if (w.size() == 2 && (!parseInt(w[1], n) || n < 0 || n > kMostTicks)) return Outcome::BadArgs;
    for (long long i = 0; i < n && !run_->system().exitRequested(); ++i) run_->clock().advanceOneTick();
    out_ << "ticked " << n << ", scene " << run_->director().scene() << "\n";
    return Outcome::Ok;
}

// Takes whole milliseconds from 0 to a day. The second test divides the room left on the clock by
// the units in a millisecond instead of multiplying ms, so the test itself cannot overflow.
ScriptRunner::Outcome ScriptRunner::doWait(const Words& w, int) {
    long long ms = 0;
    if (!parseInt(w[1], ms) || ms < 0 || ms > kLongestWaitMs) return Outcome::BadArgs;
    // Beyond this the clock's units would overflow.
    if (ms > (std::numeric_limits<Clock::Units>::max() - run_->clock().nowUnits()) / Clock::kUnitsPerMs) {
        return Outcome::BadArgs;
    }
    run_->clock().advanceMs(ms);
    out_ << "waited " << ms << " ms, scene " << run_->director().scene() << "\n";
    return Outcome::Ok;
}

// Taps by name, as a player who finds the object would. An object that is absent or takes no taps
// is reported but is no failure, while a tappable one that is covered everywhere fails the line.
// The note for a recording puts a name with a space in quotes, so that splitWords gets one word
// back from it.
ScriptRunner::Outcome ScriptRunner::doTap(const Words& w, int lineNo) {
    SceneDirector& director = run_->director();
    SceneObject* o = director.obj(w[1]);
    std::string why = o ? director.whyNotTappable(*o) : "no such object on scene " + std::to_string(director.scene());
    if (!why.empty()) {
        out_ << "not tappable: " << w[1] << " (" << why << ")\n";
        return Outcome::Untouched;
    }
    // Only what a player could hit: some point of it must be free of tappable objects above it.
    if (!director.freePointOf(*o)) {
        // The centre serves to name a culprit: an object at x 100 and 40 wide is asked about at
        // 120. What lies there may be nothing that takes taps, hence the second wording.
        Rect r = o->canvasRect();
        SceneObject* above = director.objectAt({r.x + r.w / 2, r.y + r.h / 2});
        return fail(lineNo, w[1] + " free to tap somewhere",
                    above ? "covered by " + above->name() : std::string("an object that takes no taps"));
    }
    // The runner's own tap reaches the object without the host, so it is noted here.
    run_->host().noteInput(w[1].find(' ') == std::string::npos ? "tap " + w[1] : "tap \"" + w[1] + "\"");
    // The tap may change the scene and destroy o, so the report below uses the script's own word
    // and not o->name().
    director.tapObject(*o);
    out_ << "tapped " << w[1] << ", scene " << director.scene() << "\n";
    return Outcome::Ok;
}

// WIDTH must be given when targets is wanted, as the words are read by place. A fraction is
// accepted and cut off, so 800.9 draws at 800.
ScriptRunner::Outcome ScriptRunner::doSnapshot(const Words& w, int lineNo) {
    double width = 800;
    if (w.size() > 2 && (!parseNumber(w[2], width) || width < 80 || width > 1600)) return Outcome::BadArgs;
    if (w.size() > 3 && w[3] != "targets") return Outcome::BadArgs;
    // A copy of its own, so the outlines added below do not get into the game's list.
    DisplayList list = run_->host().displayList();
    if (w.size() > 3) appendTouchAreas(list, run_->director());
    std::string error;
    // A picture that cannot be written fails the line with the writer's reason; in a build without
    // window drawing code that is what happens each time.
    if (!writeCanvasPng(list, run_->assets(), run_->log(), w[1], static_cast<int>(width), error)) {
        return fail(lineNo, "a snapshot in " + w[1], error);
    }
    out_ << "snapshot " << w[1] << ", scene " << run_->director().scene() << "\n";
    return Outcome::Untouched;
}

ScriptRunner::Outcome ScriptRunner::doVisit(const Words& w, int) {
    double n = 0;
    // A number such as 2.5 passes the range test but differs from its floor, and is refused. The
    // report names the scene the director is in afterwards, not N.
    if (!parseNumber(w[1], n) || n < 1 || n > 201 || n != std::floor(n)) return Outcome::BadArgs;
    // A developer's look at a view as the state has left it, not a player's way there.
    run_->director().go(static_cast<int>(n));
    out_ << "visited scene " << run_->director().scene() << "\n";
    return Outcome::Ok;
}

// Sends the point through the host, unlike doTap, which hands the object to the director. A point
// on nothing is therefore a valid tap, and no test for a free spot is made.
ScriptRunner::Outcome ScriptRunner::doTapAt(const Words& w, int) {
    double x = 0, y = 0;
    if (!parseNumber(w[1], x) || !parseNumber(w[2], y)) return Outcome::BadArgs;
    Point p{canvasCoord(x), canvasCoord(y)};
    // The tap may change scene and so destroy the object: its name is taken first.
    SceneObject* o = run_->director().objectAt(p);
    std::string on = o ? " on " + o->name() : std::string(" on nothing");
    run_->host().tapAt(p);
    out_ << "tapped at " << x << " " << y << on << ", scene " << run_->director().scene() << "\n";
    return Outcome::Ok;
}

// Words are tried in three groups: the hint request, then the keyboard controls, then the three
// device keys. A word that none of them knows is a usage error.
ScriptRunner::Outcome ScriptRunner::doKey(const Words& w, int) {
    if (w[1] == "hint") {
        Hint hint = run_->host().requestHint();
        out_ << "hint tier " << hint.tier << ": " << hint.text << (hint.marked.empty() ? "" : " [" + hint.marked + "]")
             << "\n";
        return Outcome::Ok;
    }
    // The desktop's keyboard play and reveal keys.
    if (std::optional<ControlKey> control = controlKeyFromWord(w[1])) {
        run_->host().controlKey(*control);
        out_ << "key " << w[1] << ", scene " << run_->director().scene() << "\n";
        return Outcome::Ok;
    }
    // Has no starting value; each branch either sets it or returns before it is used.
    DeviceKey key;
    if (w[1] == "back") key = DeviceKey::Back;
    else if (w[1] == "menu") key = DeviceKey::Menu;
    else if (w[1] == "home") key = DeviceKey::Home;
    else return Outcome::BadArgs;
    run_->host().keyDown(key);
    out_ << "key " << w[1] << "\n";
    return Outcome::Ok;
}

ScriptRunner::Outcome ScriptRunner::doLifecycle(const Words& w, int) {
    // One method serves both verbs, so it tells them apart by the verb itself. Adding "d" gives
    // "activated" or "deactivated".
    w[0] == "activate" ? run_->host().activate() : run_->host().deactivate();
    out_ << w[0] << "d\n";
    return Outcome::Ok;
}

// Presses button K, counted from 0. With two buttons, "dialog 2" fails with "2 buttons" as what
// was found. No open dialog is a failed line too, not a script error.
ScriptRunner::Outcome ScriptRunner::doDialog(const Words& w, int lineNo) {
    long long k = 0;
    if (!parseInt(w[1], k)) return Outcome::BadArgs;
    AlertDialog& dialog = run_->dialog();
    if (!dialog.isOpen()) return fail(lineNo, "an open dialog", "none");
    // Guards the index into the labels below against negative and too large numbers. press may
    // still refuse a button that exists, and that ends in the same failure.
    bool exists = k >= 0 && k < static_cast<long long>(dialog.buttons().size());
    // The answer may open another dialog, so the label is taken first.
    std::string label = exists ? dialog.buttons()[k] : "";
    if (exists) run_->host().noteInput("dialog " + std::to_string(k));
    if (!exists || !dialog.press(static_cast<int>(k))) {
        return fail(lineNo, "button " + std::to_string(k), std::to_string(dialog.buttons().size()) + " buttons");
    }
    run_->director().touch();
    out_ << "pressed \"" << label << "\"\n";
    return Outcome::Ok;
}

ScriptRunner::Outcome ScriptRunner::doAd(const Words& w, int lineNo) {
    if (w[1] != "close") return Outcome::BadArgs;
    // Without an advert network, or with no full-screen advert open, the line fails. The note for
    // a recording comes after the close, so a failed attempt is not recorded.
    if (!run_->ads() || !run_->ads()->closeFullScreen()) return fail(lineNo, "a full-screen advert", "none");
    run_->host().noteInput("ad close");
    run_->director().touch();
    out_ << "closed the advert\n";
    return Outcome::Ok;
}

// Waits for running downloads for up to 10 seconds. The time-out uses the steady clock, so a
// change of the system's time does not stretch or cut it, and the loop does not advance the game's
// clock itself. With no downloader it succeeds at once.
ScriptRunner::Outcome ScriptRunner::doSync(const Words&, int lineNo) {
    // Real time: the downloads run on their own thread.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (run_->http() && std::chrono::steady_clock::now() < until) {
        // Pumped before the count is read, so outcomes that are ready reach the game before the
        // wait can end.
        run_->host().pumpEvents();
        if (run_->http()->pending() == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    size_t left = run_->http() ? run_->http()->pending() : 0;
    if (left) return fail(lineNo, "every download ended within 10 s", std::to_string(left) + " still running");
    out_ << "synced\n";
    return Outcome::Ok;
}

ScriptRunner::Outcome ScriptRunner::doRestart(const Words&, int) {
    // The marks were cleared before this, and the log outlives the restart, so a following "expect
    // log" sees what closing and starting the game wrote.
    run_->restart();
    // The new run has a new host and its clock starts again.
    if (recorder_) {
        // The old host took the input listener with it, so recordTo must set one on the new host
        // or later inputs would be missing from the recording.
        recorder_->restarted();
        recordTo(recorder_);
    }
    out_ << "restarted\n";
    return Outcome::Ok;
}

ScriptRunner::Outcome ScriptRunner::doPointer(const Words& w, int) {
    AppHost& host = run_->host();
    // The table allows one to three arguments for all forms, so the exact count is tested here:
    // cancel stands alone, and the others need both X and Y. "pointer down 5" is a usage error.
    if (w[1] == "cancel" && w.size() == 2) {
        host.pointerCancel();
        out_ << "pointer cancelled, scene " << run_->director().scene() << "\n";
        return Outcome::Ok;
    }
    double x = 0, y = 0;
    if (w.size() != 4 || !parseNumber(w[2], x) || !parseNumber(w[3], y)) return Outcome::BadArgs;
    Point p{canvasCoord(x), canvasCoord(y)};
    if (w[1] == "down") host.pointerDown(p);
    else if (w[1] == "move") host.pointerMove(p);
    else if (w[1] == "up") host.pointerUp(p);
    else return Outcome::BadArgs;
    out_ << "pointer " << w[1] << " at " << x << " " << y << ", scene " << run_->director().scene() << "\n";
    return Outcome::Ok;
}

// Sends the host's inputs to recorder, or stops that when it is null. The recorder is borrowed, so
// it must stay alive while inputs can arrive. The pointer is kept so that doRestart can connect it
// again.
void ScriptRunner::recordTo(SessionRecorder* recorder) {
    recorder_ = recorder;
    if (!recorder) {
        run_->host().setInputListener(nullptr);
        return;
    }
    run_->host().setInputListener([recorder](Clock::Units at, const std::string& command, const std::string& about) {
        recorder->input(at, command, about);
    });
}

// Closes the recording with the clock's last time and the host's final state, so call it after the
// last command. Without a recorder it does nothing.
void ScriptRunner::endRecording() {
    if (recorder_) recorder_->finish(run_->clock().nowUnits(), run_->host());
}

// As in the checks that follow, an argument that cannot be read stops the script, while a wrong
// value fails just this line.
ScriptRunner::Outcome ScriptRunner::expectScene(const Words& w, int lineNo) {
    long long n = 0;
    if (!parseInt(w[2], n)) return Outcome::BadArgs;
    int scene = run_->director().scene();
    if (scene != n) return fail(lineNo, "scene " + w[2], "scene " + std::to_string(scene));
    return Outcome::Ok;
}

ScriptRunner::Outcome ScriptRunner::expectVar(const Words& w, int lineNo) {
    double v = 0;
    if (!parseNumber(w[3], v)) return Outcome::BadArgs;
    double got = 0;
    bool isBool = false;
    // A name the game does not know is an error in the script, not a failed expectation, so a
    // misspelling cannot pass for a wrong value.
    if (!run_->director().vars().read(w[2], got, isBool)) {
        error_ = "unknown level variable " + w[2];
        return Outcome::ScriptError;
    }
    // The comparison is exact. A truth value is reported as true or false, though the script may
    // have written 1 or 0.
    if (got != v) {
        return fail(lineNo, w[2] + " = " + w[3], isBool ? std::string(got != 0 ? "true" : "false") : numberText(got));
    }
    return Outcome::Ok;
}

ScriptRunner::Outcome ScriptRunner::expectLook(const Words& w, int lineNo) {
    long long k = 0;
    if (!parseInt(w[3], k)) return Outcome::BadArgs;
    SceneObject* o = run_->director().obj(w[2]);
    if (!o) return fail(lineNo, w[2] + " at look " + w[3], "no such object");
    if (o->look != k) return fail(lineNo, w[2] + " at look " + w[3], "look " + std::to_string(o->look));
    return Outcome::Ok;
}

ScriptRunner::Outcome ScriptRunner::expectShown(const Words& w, int lineNo) {
    bool want = false;
    if (!parseYesNo(w[3], want)) return Outcome::BadArgs;
    SceneObject* o = run_->director().obj(w[2]);
    // A missing object counts as not shown, so "shown NAME no" holds on a scene without it. The
    // "no such object" wording can appear only when yes was expected.
    bool shown = o && o->onCanvas();
    if (shown != want) return fail(lineNo, w[2] + " shown " + w[3], shown ? "shown" : o ? "not shown" : "no such object");
    return Outcome::Ok;
}

ScriptRunner::Outcome ScriptRunner::expectPos(const Words& w, int lineNo) {
    double x = 0, y = 0;
    if (!parseNumber(w[3], x) || !parseNumber(w[4], y)) return Outcome::BadArgs;
    SceneObject* o = run_->director().obj(w[2]);
    if (!o) return fail(lineNo, w[2] + " at " + w[3] + " " + w[4], "no such object");
    Point p = o->canvasPos();
    // Positions may be off by a hundredth on each axis, which leaves room for rounding: 100.005
    // matches 100, and 100.02 does not.
    if (std::fabs(p.x - x) > 0.01 || std::fabs(p.y - y) > 0.01) {
        return fail(lineNo, w[2] + " at " + w[3] + " " + w[4], numberText(p.x) + " " + numberText(p.y));
    }
    return Outcome::Ok;
}

ScriptRunner::Outcome ScriptRunner::expectArmed(const Words& w, int lineNo) {
    bool want = false;
    if (!parseYesNo(w[3], want)) return Outcome::BadArgs;
    SceneObject* o = run_->director().obj(w[2]);
    // As with shown, an object that is not there counts as not armed.
    bool armed = o && o->armed();
    if (armed != want) return fail(lineNo, w[2] + " armed " + w[3], armed ? "armed" : o ? "not armed" : "no such object");
    return Outcome::Ok;
}

ScriptRunner::Outcome ScriptRunner::expectProgress(const Words& w, int lineNo) {
    long long n = 0;
    if (!parseInt(w[2], n)) return Outcome::BadArgs;
    // Reads the progress from the stores and not from the director, so it checks what the game has
    // saved.
    nlohmann::json stored = run_->stores().load(Settings::get("progress_store"));
    auto it = stored.find("EscChaName");
    std::string got = it == stored.end() ? "nothing stored" : it->dump();
    // Compared as doubles, so a stored 5 and 5.0 both match "progress 5". A stored text "5" is no
    // number and fails, and the report then shows it with its quotes.
    if (it == stored.end() || !it->is_number() || it->get<double>() != static_cast<double>(n)) {
        return fail(lineNo, "progress " + w[2], got);
    }
    return Outcome::Ok;
}

ScriptRunner::Outcome ScriptRunner::expectPlayed(const Words& w, int lineNo) {
    if (!knownSound(w[2])) {
        error_ = "unknown sound " + w[2];
        return Outcome::ScriptError;
    }
    // Stays -1 when no COUNT is given, which then means at least once. With a COUNT the number
    // must match exactly, so "played X 0" expects that the sound did not start.
    long long want = -1;
    if (w.size() == 4 && (!parseInt(w[3], want) || want < 0)) return Outcome::BadArgs;
    const auto& started = run_->audio().startedSinceMark();
    long long count = std::count(started.begin(), started.end(), w[2]);
    if ((want < 0 && count == 0) || (want >= 0 && count != want)) {
        return fail(lineNo, w[2] + (want < 0 ? " played" : " played " + w[3] + " times"), std::to_string(count) + " times");
    }
    return Outcome::Ok;
}

ScriptRunner::Outcome ScriptRunner::expectPlaying(const Words& w, int lineNo) {
    if (!knownSound(w[2])) {
        error_ = "unknown sound " + w[2];
        return Outcome::ScriptError;
    }
    long long want = 0;
    if (!parseInt(w[3], want) || want < 0) return Outcome::BadArgs;
    // Counts what runs now, whichever action began it. A sound played without repeats does not
    // appear here, so it counts 0 even right after its start.
    const auto& playing = run_->audio().playing();
    long long count = std::count(playing.begin(), playing.end(), w[2]);
    if (count != want) return fail(lineNo, w[2] + " playing " + w[3] + " times", std::to_string(count) + " times");
    return Outcome::Ok;
}

// Looks at sounds started since the last action, so a music loop that began earlier does not break
// the silence.
ScriptRunner::Outcome ScriptRunner::expectSilent(const Words&, int lineNo) {
    const auto& started = run_->audio().startedSinceMark();
    if (!started.empty()) return fail(lineNo, "silence", started.front() + " played");
    return Outcome::Ok;
}

// One address that contains TEXT is enough. Refused addresses count as well, since the system
// notes each request before it decides. On failure the latest address is shown.
ScriptRunner::Outcome ScriptRunner::expectOpened(const Words& w, int lineNo) {
    const auto& opened = run_->system().openedSinceMark();
    for (const auto& url : opened) {
        if (url.find(w[2]) != std::string::npos) return Outcome::Ok;
    }
    return fail(lineNo, "an address containing " + w[2], opened.empty() ? "none opened" : opened.back());
}

// TEXT may be part of the title or of the message; letter case matters.
ScriptRunner::Outcome ScriptRunner::expectDialog(const Words& w, int lineNo) {
    AlertDialog& d = run_->dialog();
    if (!d.isOpen()) return fail(lineNo, "a dialog with " + w[2], "no dialog");
    if (d.title().find(w[2]) == std::string::npos && d.message().find(w[2]) == std::string::npos) {
        return fail(lineNo, "a dialog with " + w[2], "\"" + d.title() + "\" / \"" + d.message() + "\"");
    }
    return Outcome::Ok;
}

ScriptRunner::Outcome ScriptRunner::expectToast(const Words& w, int lineNo) {
    const Toast& toast = run_->toast();
    // Empty text needs its own case, because find reports a match for an empty string in any text,
    // and "" would then hold for every toast instead of for none.
    bool holds = w[2].empty() ? !toast.shown() : toast.shown() && toast.text().find(w[2]) != std::string::npos;
    if (holds) return Outcome::Ok;
    return fail(lineNo, w[2].empty() ? "no toast" : "a toast with " + w[2],
                toast.shown() ? "\"" + toast.text() + "\"" : std::string("no toast"));
}

ScriptRunner::Outcome ScriptRunner::expectNoDialog(const Words&, int lineNo) {
    if (run_->dialog().isOpen()) return fail(lineNo, "no dialog", "\"" + run_->dialog().title() + "\"");
    return Outcome::Ok;
}

// Each branch returns when the value matches and otherwise leaves the current value in got for the
// shared failure at the end.
ScriptRunner::Outcome ScriptRunner::expectSetting(const Words& w, int lineNo) {
    const PlayerSettings::Values& v = PlayerSettings::values();
    std::string got;
    if (w[2] == "music" || w[2] == "effects") {
        long long want = 0;
        if (!parseInt(w[3], want)) return Outcome::BadArgs;
        int steps = w[2] == "music" ? v.music : v.effects;
        if (steps == want) return Outcome::Ok;
        got = std::to_string(steps);
    } else if (w[2] == "fullscreen") {
        bool want = false;
        if (!parseYesNo(w[3], want)) return Outcome::BadArgs;
        // Asks for the state in force now instead of reading it from the values above.
        bool on = PlayerSettings::fullScreenNow();
        if (on == want) return Outcome::Ok;
        got = on ? "yes" : "no";
    } else if (w[2] == "language") {
        // An empty code means that no language was chosen, and a script writes that as "device".
        std::string code = v.language.empty() ? "device" : v.language;
        if (code == w[3]) return Outcome::Ok;
        got = code;
    } else {
        return Outcome::BadArgs;
    }
    return fail(lineNo, "setting " + w[2] + " " + w[3], got);
}

// Searches the lines logged since the last action began, so a line written earlier is not found.
ScriptRunner::Outcome ScriptRunner::expectLog(const Words& w, int lineNo) {
    const auto& lines = run_->log().sinceMark();
    for (const auto& line : lines) {
        if (line.find(w[2]) != std::string::npos) return Outcome::Ok;
    }
    return fail(lineNo, "a log line with " + w[2], std::to_string(lines.size()) + " other lines");
}

ScriptRunner::Outcome ScriptRunner::expectHint(const Words& w, int lineNo) {
    // Empty when no hint is on show. As with toasts, an empty TEXT is handled apart, since
    // searching for it would match any hint.
    std::string shown = run_->host().hints().shownText();
    // An empty TEXT expects no hint on show.
    if (w[2].empty() ? !shown.empty() : shown.find(w[2]) == std::string::npos) {
        return fail(lineNo, w[2].empty() ? "no hint shown" : "a hint with " + w[2],
                    shown.empty() ? "no hint shown" : "\"" + shown + "\"");
    }
    return Outcome::Ok;
}

ScriptRunner::Outcome ScriptRunner::expectMarked(const Words& w, int lineNo) {
    std::string marked = run_->host().hints().marked();
    // The word "nothing" stands for the empty name the hints give when no object is marked.
    std::string want = w[2] == "nothing" ? "" : w[2];
    if (marked != want) return fail(lineNo, "marked " + w[2], marked.empty() ? "nothing marked" : marked);
    return Outcome::Ok;
}

ScriptRunner::Outcome ScriptRunner::expectFocus(const Words& w, int lineNo) {
    std::string focused = run_->host().controls().focused();
    // Here "none" stands for the empty name that means no focus.
    std::string want = w[2] == "none" ? "" : w[2];
    if (focused != want) return fail(lineNo, "focus on " + w[2], focused.empty() ? "no focus" : "focus on " + focused);
    return Outcome::Ok;
}

ScriptRunner::Outcome ScriptRunner::expectRevealed(const Words& w, int lineNo) {
    long long n = 0;
    if (!parseInt(w[2], n)) return Outcome::BadArgs;
    // Counts the outlined objects and not which they are; "print revealed" lists their names.
    size_t got = run_->host().controls().revealedObjects().size();
    if (static_cast<long long>(got) != n) return fail(lineNo, w[2] + " outlines", std::to_string(got));
    return Outcome::Ok;
}

// Writes the game's state for a person or a comparing tool and judges nothing. Like a check, it
// leaves the marks alone and does not move the game.
ScriptRunner::Outcome ScriptRunner::print(const Words& w) {
    if (w.size() != 2) {
        error_ = "usage: print scene|vars|objects|state|revealed|focus|targets";
        return Outcome::ScriptError;
    }
    SceneDirector& director = run_->director();
    const std::string& what = w[1];
    if (what == "scene") {
        out_ << "scene " << director.scene() << "\n";
    } else if (what == "vars") {
        std::ostringstream line;
        for (const auto& name : director.vars().names()) {
            double v = 0;
            bool isBool = false;
            director.vars().read(name, v, isBool);
            // Truth values are written as words, in a form that "expect var" accepts again.
            line << name << "=" << (isBool ? (v != 0 ? "true" : "false") : numberText(v)) << " ";
        }
        out_ << line.str() << "\n";
    } else if (what == "objects") {
        std::ostringstream line;
        for (SceneObject* o : director.allObjects()) {
            Point p = o->canvasPos();
            // " hidden" and " armed" appear just when they hold, so a shown, unarmed object has
            // only its look and position, as in door[look 0 at 10,20].
            line << o->name() << "[look " << o->look << (o->onCanvas() ? "" : " hidden") << " at " << p.x << ","
                 << p.y << (o->armed() ? " armed" : "") << "] ";
        }
        out_ << line.str() << "\n";
    } else if (what == "state") {
        out_ << "scene " << director.scene() << ", splash " << (director.splashShown() ? "shown" : "gone")
             << ", dialog " << (run_->dialog().isOpen() ? "\"" + run_->dialog().title() + "\"" : "none")
             << ", clock " << run_->clock().nowMs() << " ms, progress " << director.storedProgress() << "\n";
    } else if (what == "focus") {
        std::string focused = run_->host().controls().focused();
        out_ << "focus " << (focused.empty() ? "none" : focused) << "\n";
    } else if (what == "targets") {
        // Each target a finger can reach now: its picture's part that takes taps, then its grown area.
        std::ostringstream line;
        // Each target adds its name and eight numbers: x, y, width and height of the part that
        // takes taps, then the same four for the grown area.
        line << "targets";
        std::vector<SceneObject*> targets = director.touchTargets();
        auto words = [&](Rect r) {
            line << " " << numberText(r.x) << " " << numberText(r.y) << " " << numberText(r.w) << " " << numberText(r.h);
        };
        for (SceneObject* o : targets) {
            line << " | " << o->name();
            words(o->tapRect().onCanvas());
            words(director.touchArea(*o));
        }
        SceneObject* smallest = smallestTarget(targets);
        // With no targets the line is the bare word "targets", as there is no smallest one to
        // name.
        out_ << line.str() << (smallest ? " | smallest " + smallest->name() : std::string()) << "\n";
    } else if (what == "revealed") {
        std::ostringstream line;
        line << "revealed";
        for (SceneObject* o : run_->host().controls().revealedObjects()) line << " " << o->name();
        out_ << line.str() << "\n";
    } else {
        error_ = "usage: print scene|vars|objects|state|revealed|focus|targets";
        return Outcome::ScriptError;
    }
    return Outcome::Ok;
}

// Runs one script from start to end and gives the exit code: run's own result, or 2 when something
// prevents the start. The refusals come before the runner is made, because making it starts the
// game on the data folder.
int runHeadless(const Options& options, const char* argv0) {
    std::ifstream file;
    if (!options.script.empty()) {
        // Checked before the game starts, so that a wrong name leaves the data folder as it was.
        std::error_code ec;
        // Some systems let a folder be opened as a file and fail only on reading, so it is refused
        // by name here. A missing path is no folder, sets ec without throwing, and is reported by
        // the open below.
        if (std::filesystem::is_directory(options.script, ec)) {
            std::cerr << "pellimore: cannot read script " << options.script << ": it is a folder\n";
            return 2;
        }
        // Cleared because the stream need not set errno when opening fails; a value left from an
        // earlier call would give a wrong reason.
        errno = 0;
        file.open(options.script);
        if (!file) {
            std::cerr << "pellimore: cannot read script " << options.script << ": "
                      << (errno ? std::strerror(errno) : "cannot be opened") << "\n";
            return 2;
        }
    }
    if (std::string problem = assetsProblem(findAssetsRoot(argv0)); !problem.empty()) {
        std::cerr << "pellimore: " << problem << "\n";
        return 2;
    }
    RecordFile record;
    std::vector<std::string> header;
    if (!options.recordFile.empty()) {
        // Opened before the game starts, like the script, and with the stores as the game will find them.
        std::string why = recordRefusal(options.recordFile, options.script, options.logFile,
                                        options.dataDir.empty() ? defaultDataDir() : options.dataDir);
        // open runs only when recordRefusal had no objection. It may fail without giving a reason,
        // and the stock text then makes sure that the test below sees the failure.
        if (why.empty() && !record.open(options.recordFile, why)) why = why.empty() ? "cannot be opened" : why;
        if (!why.empty()) {
            std::cerr << "pellimore: cannot record to " << options.recordFile << ": " << why << "\n";
            return 2;
        }
        // Built before the game starts, so it describes the stores before this run can change
        // them. The fallbacks "en", 1600 and 970 are the ones HeadlessRun gives its device and
        // must stay the same as those.
        header = recordingHeader(options, LibConsts::app_version, options.lang.empty() ? "en" : options.lang,
                                 options.screenWidth > 0 ? options.screenWidth : 1600,
                                 options.screenHeight > 0 ? options.screenHeight : 970,
                                 options.dataDir.empty() ? defaultDataDir() : options.dataDir, settingsElsewhere(options));
    }
    // One game at a time on a data folder: a second one would save over the first one's progress.
    DataFolderLock lock(options.dataDir.empty() ? defaultDataDir() : options.dataDir);
    // The lock is declared before the runner, so it is released after the game has been destroyed
    // and can write no more.
    if (lock.busy()) {
        std::cerr << "pellimore: " << lock.why() << "\n";
        return 2;
    }
    ScriptRunner runner(options, argv0, std::cout);
    std::unique_ptr<SessionRecorder> recorder;
    if (record.isOpen()) {
        recorder = std::make_unique<SessionRecorder>(
            [&record](const std::string& line) { return record.writeLine(line); });
        // Written before the runner is connected, so that the header comes ahead of the first
        // input.
        recorder->header(header);
        runner.recordTo(recorder.get());
    }
    // Without a script file the commands come from standard input.
    int code = options.script.empty() ? runner.run(std::cin) : runner.run(file);
    // Comes while the runner still has its host and before ok() is asked, so a failure to write
    // the closing part is noticed too.
    runner.endRecording();
    // A recording that broke off is reported on standard error but does not change the exit code,
    // which speaks for the script alone.
    if (recorder && !recorder->ok()) {
        std::cerr << "pellimore: the recording to " << options.recordFile
                  << " is incomplete: a line could not be written\n";
    }
    return code;
}

}  // namespace pm
