#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platform/common/Options.h"

namespace pm {

class HeadlessRun;

// Plays a game script line by line against the headless game: actions, checks and prints.
// Exit code: 0 when every check held, 1 when one failed, 2 on a script error.
class ScriptRunner {
public:
    ScriptRunner(const Options& options, const char* argv0, std::ostream& out);
    ~ScriptRunner();
    int run(std::istream& in);

    // Splits a script line into words; a word in double quotes may hold spaces. False when a quote is open.
    static bool splitWords(const std::string& line, std::vector<std::string>& words);

private:
    enum class Outcome { Ok, Failed, ScriptError };
    Outcome command(const std::vector<std::string>& words, int lineNo);
    Outcome action(const std::vector<std::string>& words, int lineNo);
    Outcome check(const std::vector<std::string>& words, int lineNo);
    Outcome print(const std::vector<std::string>& words);
    Outcome fail(int lineNo, const std::string& expected, const std::string& got);
    void markAll();

    Options options_;
    const char* argv0_;
    std::ostream& out_;
    std::unique_ptr<HeadlessRun> run_;
    std::string error_;
};

// The headless program: runs the script named by --script, or standard input.
int runHeadless(const Options& options, const char* argv0);

}  // namespace pm
