#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/common/Options.h"

namespace pm {

class HeadlessRun;
class SessionRecorder;

// Plays a game script line by line against the headless game: actions, checks and prints.
// Exit code: 0 when every check held, 1 when one failed, 2 on a script error.
class ScriptRunner {
public:
    ScriptRunner(const Options& options, const char* argv0, std::ostream& out);
    ~ScriptRunner();
    int run(std::istream& in);
    // Records every input the script gives into `recorder` from now on, restarts included;
    // endRecording writes where and in what state the run ended.
    void recordTo(SessionRecorder* recorder);
    void endRecording();
    // The game the script plays, for tests that look at it between lines.
    HeadlessRun& game() { return *run_; }

    // Splits a script line into words; a word in double quotes may hold spaces. False when a quote is open.
    static bool splitWords(const std::string& line, std::vector<std::string>& words);

private:
    using Words = std::vector<std::string>;
    // BadArgs: the words do not fit the verb, reported with its usage. Untouched: a success that gave
    // the game no input, so nothing is settled after it.
    enum class Outcome { Ok, Failed, ScriptError, BadArgs, Untouched };

    // One verb of the script language. The words a handler gets are the whole line, so an action's
    // arguments start at [1] and a check's at [2]; min/max count the arguments only.
    struct Verb {
        const char* name;
        const char* usage;
        size_t minArgs;
        size_t maxArgs;
        Outcome (ScriptRunner::*run)(const Words& w, int lineNo);
        // Not input to the running game: runs after the app has exited and pumps no events.
        bool outsideGame = false;
    };
    static std::span<const Verb> actions();
    static std::span<const Verb> checks();

    Outcome command(const Words& words, int lineNo);
    Outcome action(const Words& words, int lineNo);
    Outcome check(const Words& words, int lineNo);
    Outcome print(const Words& words);
    Outcome fail(int lineNo, const std::string& expected, const std::string& got);
    void markAll();

    Outcome doTick(const Words& w, int lineNo);
    Outcome doWait(const Words& w, int lineNo);
    Outcome doTap(const Words& w, int lineNo);
    Outcome doTapAt(const Words& w, int lineNo);
    Outcome doKey(const Words& w, int lineNo);
    Outcome doLifecycle(const Words& w, int lineNo);
    Outcome doDialog(const Words& w, int lineNo);
    Outcome doAd(const Words& w, int lineNo);
    Outcome doSync(const Words& w, int lineNo);
    Outcome doRestart(const Words& w, int lineNo);
    Outcome doPointer(const Words& w, int lineNo);
    Outcome doSnapshot(const Words& w, int lineNo);
    Outcome doVisit(const Words& w, int lineNo);

    Outcome expectScene(const Words& w, int lineNo);
    Outcome expectVar(const Words& w, int lineNo);
    Outcome expectLook(const Words& w, int lineNo);
    Outcome expectShown(const Words& w, int lineNo);
    Outcome expectPos(const Words& w, int lineNo);
    Outcome expectArmed(const Words& w, int lineNo);
    Outcome expectProgress(const Words& w, int lineNo);
    Outcome expectPlayed(const Words& w, int lineNo);
    Outcome expectPlaying(const Words& w, int lineNo);
    Outcome expectSilent(const Words& w, int lineNo);
    Outcome expectOpened(const Words& w, int lineNo);
    Outcome expectDialog(const Words& w, int lineNo);
    Outcome expectNoDialog(const Words& w, int lineNo);
    Outcome expectToast(const Words& w, int lineNo);
    Outcome expectLog(const Words& w, int lineNo);
    Outcome expectSetting(const Words& w, int lineNo);
    Outcome expectHint(const Words& w, int lineNo);
    Outcome expectMarked(const Words& w, int lineNo);
    Outcome expectFocus(const Words& w, int lineNo);
    Outcome expectRevealed(const Words& w, int lineNo);

    Options options_;
    std::ostream& out_;
    std::unique_ptr<HeadlessRun> run_;
    std::string error_;
    SessionRecorder* recorder_ = nullptr;
};

// The headless program: runs the script named by --script, or standard input.
int runHeadless(const Options& options, const char* argv0);

}  // namespace pm
