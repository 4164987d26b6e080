/*
 * Reads a script line by line, splits each line into words and sends it to check(), print() or
 * action(), which drive a HeadlessRun and write the results to the output stream. An action first
 * sets marks in the audio, system and log records; the checks that follow look only at what was
 * recorded since then, and move no marks themselves, so several checks can examine one action. A
 * failed check lets the script go on, while a script error ends it at once.
 */
#include "platform/headless/ScriptRunner.h"

#include <chrono>
#include <cmath>
#include <thread>
#include <fstream>
#include <iostream>
#include <sstream>

#include "game/SceneDirector.h"
#include "model/Settings.h"
#include "platform/headless/HeadlessRun.h"

namespace pm {

namespace {

// The whole word must be a number: "12" passes, while "12x" is refused because stoll stops after
// two characters. A value out of range throws and is refused too. `out` may have changed even when
// the result is false.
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

// Reads true and false as 1 and 0, so that a script can compare boolean level variables through
// the same path as numbers. Infinity and NaN, which stod accepts, are refused.
bool parseNumber(const std::string& s, double& out) {
    if (s == "true") {
        out = 1;
        return true;
    }
    if (s == "false") {
        out = 0;
        return true;
    }
    if (s.empty()) return false;
    size_t used = 0;
    try {
        out = std::stod(s, &used);
    } catch (...) {
        return false;
    }
    return used == s.size() && std::isfinite(out);
}

bool parseYesNo(const std::string& s, bool& out) {
    if (s == "yes") out = true;
    else if (s == "no") out = false;
    else return false;
    return true;
}

// Default stream formatting keeps six significant digits, so 0.5 prints as 0.5 but 1234567 as
// 1.23457e+06. It is for messages only; comparisons use the full value.
std::string numberText(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Lets a misspelt sound name end the script as an error, instead of passing as a sound that was
// not played.
bool knownSound(const std::string& name) {
    for (const SoundInfo& s : kSoundTable) {
        if (name == s.field) return true;
    }
    return false;
}

}  // namespace

// The game is already running when the constructor returns. `out` is kept by reference and must
// outlive the runner.
ScriptRunner::ScriptRunner(const Options& options, const char* argv0, std::ostream& out)
    : options_(options), argv0_(argv0), out_(out), run_(std::make_unique<HeadlessRun>(options, argv0)) {}

// Defined here because the header only declares HeadlessRun, and unique_ptr needs the complete
// type to delete it.
ScriptRunner::~ScriptRunner() = default;

// Quotes group characters but do not end a word, so a"b c"d is the single word ab cd. There is no
// escape for a quote inside quotes. A carriage return separates words, which keeps scripts with
// Windows line ends working.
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
            // Marks a word even if nothing stands between the quotes, so "" yields an empty word
            // instead of vanishing.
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

void ScriptRunner::markAll() {
    run_->audio().mark();
    run_->system().mark();
    run_->log().mark();
}

// Prints the mismatch and returns Failed, so that callers can report and leave in one statement.
ScriptRunner::Outcome ScriptRunner::fail(int lineNo, const std::string& expected, const std::string& got) {
    out_ << "FAIL line " << lineNo << ": expected " << expected << ", got " << got << "\n";
    return Outcome::Failed;
}

// Returns 2 at the first script error, even if a check failed earlier; otherwise 1 if something
// failed and 0 if not.
int ScriptRunner::run(std::istream& in) {
    bool failed = false;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        size_t first = line.find_first_not_of(" \t\r");
        // Blank lines and comments are skipped after counting, so reported numbers match the
        // script. A line that gets past here has at least one word, which command() relies on when
        // it reads words[0].
        if (first == std::string::npos || line[first] == '#') continue;
        std::vector<std::string> words;
        if (!splitWords(line, words)) {
            out_ << "script error line " << lineNo << ": unclosed quote: " << line << "\n";
            return 2;
        }
        // Handlers that return ScriptError put their explanation in error_ first; clearing it
        // keeps an old text from showing up here.
        error_.clear();
        Outcome outcome = command(words, lineNo);
        if (outcome == Outcome::ScriptError) {
            out_ << "script error line " << lineNo << ": " << error_ << ": " << line << "\n";
            return 2;
        }
        if (outcome == Outcome::Failed) failed = true;
    }
    out_.flush();
    return failed ? 1 : 0;
}

ScriptRunner::Outcome ScriptRunner::command(const std::vector<std::string>& words, int lineNo) {
    const std::string& verb = words[0];
    if (verb == "expect") return check(words, lineNo);
    if (verb == "print") return print(words);
    return action(words, lineNo);
}

// Carries out one command that changes the game. Unknown verbs are refused first, restart is
// handled next, and the others need an app that has not exited. Wrong arguments are script errors,
// whereas a missing dialog or advert is a failure, after which the script continues.
ScriptRunner::Outcome ScriptRunner::action(const std::vector<std::string>& w, int lineNo) {
    const std::string& verb = w[0];
    auto wrongArgs = [&](const char* usage) {
        error_ = std::string("usage: ") + usage;
        return Outcome::ScriptError;
    };
    static const std::vector<std::string> verbs = {"tick", "wait", "tap", "tapat", "key", "deactivate", "activate",
                                                   "dialog", "ad", "sync", "restart"};
    if (std::find(verbs.begin(), verbs.end(), verb) == verbs.end()) {
        error_ = "unknown command " + verb;
        return Outcome::ScriptError;
    }
    // Handled before the exit test, so a script can start the game again after the app has exited.
    // The log capture survives the restart, so lines written while stopping and starting fall
    // after the mark.
    if (verb == "restart") {
        if (w.size() != 1) return wrongArgs("restart");
        markAll();
        run_->restart();
        out_ << "restarted\n";
        return Outcome::Ok;
    }
    // Still Ok, so the checks that follow can look at how the app ended.
    if (run_->system().exitRequested()) {
        // Validate the line all the same, then report that nothing runs any more.
        markAll();
        out_ << "app has exited: " << verb << " ignored\n";
        return Outcome::Ok;
    }
    // Fetched afresh for each command, because a restart replaces the host.
    AppHost& host = run_->host();
    SceneDirector& director = run_->director();
    // What the last action command caused is counted from here: downloads that ended meanwhile included.
    markAll();
    host.pumpEvents();
    if (verb == "tick") {
        long long n = 1;
        // N is optional and defaults to 1; 0 is allowed and advances nothing.
        if (w.size() > 2 || (w.size() == 2 && (!parseInt(w[1], n) || n < 0))) return wrongArgs("tick [N]");
        // Stops early once the game asks to exit, so no tick runs after that.
        for (long long i = 0; i < n && !run_->system().exitRequested(); ++i) run_->clock().advanceOneTick();
        out_ << "ticked " << n << ", scene " << director.scene() << "\n";
    } else if (verb == "wait") {
        long long ms = 0;
        if (w.size() != 2 || !parseInt(w[1], ms) || ms < 0) return wrongArgs("wait MS");
        run_->clock().advanceMs(ms);
        out_ << "waited " << ms << " ms, scene " << director.scene() << "\n";
    } else if (verb == "tap") {
        if (w.size() != 2) return wrongArgs("tap NAME");
        SceneObject* o = director.obj(w[1]);
        // An empty reason means the object can be tapped.
        std::string why = o ? director.whyNotTappable(*o) : "no such object on scene " + std::to_string(director.scene());
        if (!why.empty()) {
            out_ << "not tappable: " << w[1] << " (" << why << ")\n";
            // A refused tap is printed but is not a failure; a script that depends on it has to
            // check the state with expect.
            return Outcome::Ok;
        }
        director.tapObject(*o);
        out_ << "tapped " << w[1] << ", scene " << director.scene() << "\n";
    } else if (verb == "tapat") {
        double x = 0, y = 0;
        if (w.size() != 3 || !parseNumber(w[1], x) || !parseNumber(w[2], y)) return wrongArgs("tapat X Y");
        SceneObject* o = director.objectAt({static_cast<float>(x), static_cast<float>(y)});
        // Goes to the host as a plain point, without the whyNotTappable test that the tap command
        // makes.
        host.tapAt({static_cast<float>(x), static_cast<float>(y)});
        out_ << "tapped at " << x << " " << y << (o ? " on " + o->name() : std::string(" on nothing")) << ", scene "
             << director.scene() << "\n";
    } else if (verb == "key") {
        if (w.size() != 2) return wrongArgs("key back|menu|home");
        DeviceKey key;
        if (w[1] == "back") key = DeviceKey::Back;
        else if (w[1] == "menu") key = DeviceKey::Menu;
        else if (w[1] == "home") key = DeviceKey::Home;
        else return wrongArgs("key back|menu|home");
        host.keyDown(key);
        out_ << "key " << w[1] << "\n";
    } else if (verb == "deactivate" || verb == "activate") {
        if (w.size() != 1) return wrongArgs("deactivate | activate");
        verb == "activate" ? host.activate() : host.deactivate();
        // Adds a d to the verb, giving activated or deactivated.
        out_ << verb << "d\n";
    } else if (verb == "dialog") {
        long long k = 0;
        if (w.size() != 2 || !parseInt(w[1], k)) return wrongArgs("dialog K");
        if (!run_->dialog().isOpen()) return fail(lineNo, "an open dialog", "none");
        // The label is copied before the press, so the message does not depend on what the press
        // leaves of the buttons. An index out of range gives an empty label here.
        std::string label = k >= 0 && k < static_cast<long long>(run_->dialog().buttons().size())
                                ? run_->dialog().buttons()[k]
                                : "";
        if (!run_->dialog().press(static_cast<int>(k))) {
            return fail(lineNo, "button " + std::to_string(k), std::to_string(run_->dialog().buttons().size()) + " buttons");
        }
        director.touch();
        out_ << "pressed \"" << label << "\"\n";
    } else if (verb == "ad") {
        if (w.size() != 2 || w[1] != "close") return wrongArgs("ad close");
        // There is no advert network on the desktop device, so this command fails there.
        if (!run_->ads() || !run_->ads()->closeFullScreen()) return fail(lineNo, "a full-screen advert", "none");
        director.touch();
        out_ << "closed the advert\n";
    } else if (verb == "sync") {
        if (w.size() != 1) return wrongArgs("sync");
        // Real time: the downloads run on their own thread.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (run_->http() && std::chrono::steady_clock::now() < until) {
            // Events are pumped before the count is read, so success means that nothing was
            // pending after a pump. The loop sleeps 5 ms between tries and gives up after 10 s.
            host.pumpEvents();
            if (run_->http()->pending() == 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        size_t left = run_->http() ? run_->http()->pending() : 0;
        if (left) return fail(lineNo, "every download ended within 10 s", std::to_string(left) + " still running");
        out_ << "synced\n";
    }
    // Platform events due now (an advert's status, say) arrive before the next command.
    if (!run_->system().exitRequested()) run_->clock().advanceMs(0);
    return Outcome::Ok;
}

// Compares one aspect of the game with the script and prints ok or the difference. Bad arguments
// and unknown names are script errors, so a typing mistake cannot pass for a game fault.
ScriptRunner::Outcome ScriptRunner::check(const std::vector<std::string>& w, int lineNo) {
    auto wrongArgs = [&](const char* usage) {
        error_ = std::string("usage: expect ") + usage;
        return Outcome::ScriptError;
    };
    if (w.size() < 2) return wrongArgs("WHAT ...");
    const std::string& what = w[1];
    SceneDirector& director = run_->director();
    auto ok = [&] {
        out_ << "ok\n";
        return Outcome::Ok;
    };
    auto object = [&](const std::string& name) { return director.obj(name); };

    if (what == "scene") {
        long long n = 0;
        if (w.size() != 3 || !parseInt(w[2], n)) return wrongArgs("scene N");
        if (director.scene() != n) return fail(lineNo, "scene " + w[2], "scene " + std::to_string(director.scene()));
        return ok();
    }
    if (what == "var") {
        double v = 0;
        if (w.size() != 4 || !parseNumber(w[3], v)) return wrongArgs("var NAME VALUE");
        double got = 0;
        bool isBool = false;
        if (!director.vars().read(w[2], got, isBool)) {
            error_ = "unknown level variable " + w[2];
            return Outcome::ScriptError;
        }
        // Exact comparison without tolerance. A boolean arrives as 1 or 0, so "expect var NAME
        // true" compares with 1; the message turns it back into a word.
        if (got != v) {
            return fail(lineNo, w[2] + " = " + w[3],
                        isBool ? std::string(got != 0 ? "true" : "false") : numberText(got));
        }
        return ok();
    }
    if (what == "look") {
        long long k = 0;
        if (w.size() != 4 || !parseInt(w[3], k)) return wrongArgs("look NAME K");
        SceneObject* o = object(w[2]);
        if (!o) return fail(lineNo, w[2] + " at look " + w[3], "no such object");
        if (o->look != k) return fail(lineNo, w[2] + " at look " + w[3], "look " + std::to_string(o->look));
        return ok();
    }
    if (what == "shown") {
        bool want = false;
        if (w.size() != 4 || !parseYesNo(w[3], want)) return wrongArgs("shown NAME yes|no");
        SceneObject* o = object(w[2]);
        // A missing object counts as not shown, so "shown NAME no" holds on a scene without it.
        // The look and pos checks fail for a missing object instead.
        bool shown = o && o->onCanvas();
        if (shown != want) return fail(lineNo, w[2] + " shown " + w[3], shown ? "shown" : o ? "not shown" : "no such object");
        return ok();
    }
    if (what == "pos") {
        double x = 0, y = 0;
        if (w.size() != 5 || !parseNumber(w[3], x) || !parseNumber(w[4], y)) return wrongArgs("pos NAME X Y");
        SceneObject* o = object(w[2]);
        if (!o) return fail(lineNo, w[2] + " at " + w[3] + " " + w[4], "no such object");
        Point p = o->canvasPos();
        // Each axis may differ by up to 0.01: for an expected 10, 10.005 passes and 10.02 fails.
        if (std::fabs(p.x - x) > 0.01 || std::fabs(p.y - y) > 0.01) {
            return fail(lineNo, w[2] + " at " + w[3] + " " + w[4], numberText(p.x) + " " + numberText(p.y));
        }
        return ok();
    }
    if (what == "armed") {
        bool want = false;
        if (w.size() != 4 || !parseYesNo(w[3], want)) return wrongArgs("armed NAME yes|no");
        SceneObject* o = object(w[2]);
        // As with shown, a missing object counts as not armed.
        bool armed = o && o->armed();
        if (armed != want) return fail(lineNo, w[2] + " armed " + w[3], armed ? "armed" : o ? "not armed" : "no such object");
        return ok();
    }
    if (what == "progress") {
        long long n = 0;
        if (w.size() != 3 || !parseInt(w[2], n)) return wrongArgs("progress N");
        // Reads the store itself, not the value the director reports, so the check covers what was
        // really saved.
        nlohmann::json stored = run_->stores().load(Settings::get("progress_store"));
        auto it = stored.find("EscChaName");
        std::string got = it == stored.end() ? "nothing stored" : it->dump();
        // Only a JSON number matches: a stored 7 or 7.0 equals 7, but the text "7" or true fails,
        // and the message shows the raw value.
        if (it == stored.end() || !it->is_number() || it->get<double>() != static_cast<double>(n)) {
            return fail(lineNo, "progress " + w[2], got);
        }
        return ok();
    }
    if (what == "played") {
        if (w.size() != 3 && w.size() != 4) return wrongArgs("played SOUND [COUNT]");
        if (!knownSound(w[2])) {
            error_ = "unknown sound " + w[2];
            return Outcome::ScriptError;
        }
        // -1 stands for no count given, which asks for at least one playback. An explicit 0 asks
        // for none, and 2 for exactly two since the last action.
        long long want = -1;
        if (w.size() == 4 && (!parseInt(w[3], want) || want < 0)) return wrongArgs("played SOUND [COUNT]");
        long long count = 0;
        for (const auto& id : run_->audio().startedSinceMark()) count += id == w[2];
        if ((want < 0 && count == 0) || (want >= 0 && count != want)) {
            return fail(lineNo, w[2] + (want < 0 ? " played" : " played " + w[3] + " times"),
                        std::to_string(count) + " times");
        }
        return ok();
    }
    if (what == "silent") {
        if (w.size() != 2) return wrongArgs("silent");
        const auto& started = run_->audio().startedSinceMark();
        if (!started.empty()) return fail(lineNo, "silence", started.front() + " played");
        return ok();
    }
    if (what == "opened") {
        if (w.size() != 3) return wrongArgs("opened TEXT");
        // Any address since the mark may match, including refused ones, since the system records
        // them before deciding. On failure the last one is shown.
        for (const auto& url : run_->system().openedSinceMark()) {
            if (url.find(w[2]) != std::string::npos) return ok();
        }
        return fail(lineNo, "an address containing " + w[2],
                    run_->system().openedSinceMark().empty() ? "none opened" : run_->system().openedSinceMark().back());
    }
    if (what == "dialog") {
        if (w.size() != 3) return wrongArgs("dialog TEXT");
        AlertDialog& d = run_->dialog();
        if (!d.isOpen()) return fail(lineNo, "a dialog with " + w[2], "no dialog");
        // The text may stand in the title or in the message.
        if (d.title().find(w[2]) == std::string::npos && d.message().find(w[2]) == std::string::npos) {
            return fail(lineNo, "a dialog with " + w[2], "\"" + d.title() + "\" / \"" + d.message() + "\"");
        }
        return ok();
    }
    if (what == "nodialog") {
        if (w.size() != 2) return wrongArgs("nodialog");
        if (run_->dialog().isOpen()) return fail(lineNo, "no dialog", "\"" + run_->dialog().title() + "\"");
        return ok();
    }
    if (what == "log") {
        if (w.size() != 3) return wrongArgs("log TEXT");
        // One matching line is enough; on failure only the number of captured lines is given, not
        // their text.
        for (const auto& line : run_->log().sinceMark()) {
            if (line.find(w[2]) != std::string::npos) return ok();
        }
        return fail(lineNo, "a log line with " + w[2], std::to_string(run_->log().sinceMark().size()) + " other lines");
    }
    error_ = "unknown check " + what;
    return Outcome::ScriptError;
}

// Writes game state for a person to read. It sets no marks, so a print between an action and its
// checks does not disturb them.
ScriptRunner::Outcome ScriptRunner::print(const std::vector<std::string>& w) {
    if (w.size() != 2) {
        error_ = "usage: print scene|vars|objects|state";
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
            // The result needs no test, as the names come from the same variable table.
            director.vars().read(name, v, isBool);
            line << name << "=" << (isBool ? (v != 0 ? "true" : "false") : numberText(v)) << " ";
        }
        out_ << line.str() << "\n";
    } else if (what == "objects") {
        std::ostringstream line;
        // Lists hidden objects too, with their look, canvas position and whether they are armed.
        for (SceneObject* o : director.allObjects()) {
            Point p = o->canvasPos();
            line << o->name() << "[look " << o->look << (o->onCanvas() ? "" : " hidden") << " at " << p.x << ","
                 << p.y << (o->armed() ? " armed" : "") << "] ";
        }
        out_ << line.str() << "\n";
    } else if (what == "state") {
        out_ << "scene " << director.scene() << ", splash " << (director.splashShown() ? "shown" : "gone")
             << ", dialog " << (run_->dialog().isOpen() ? "\"" + run_->dialog().title() + "\"" : "none")
             << ", clock " << run_->clock().nowMs() << " ms, progress " << director.storedProgress() << "\n";
    } else {
        error_ = "usage: print scene|vars|objects|state";
        return Outcome::ScriptError;
    }
    return Outcome::Ok;
}

// The game starts before the script file is opened. An unreadable file returns 2, the same code as
// a script error.
int runHeadless(const Options& options, const char* argv0) {
    ScriptRunner runner(options, argv0, std::cout);
    if (options.script.empty()) return runner.run(std::cin);
    std::ifstream in(options.script);
    if (!in) {
        std::cerr << "cannot read script " << options.script << "\n";
        return 2;
    }
    return runner.run(in);
}

}  // namespace pm
