#pragma once

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/System.h"

namespace pm {

// The window's console lines. Every line goes to the log file; the terminal shows only what
// concerns the player (the errors, among them where a file was moved aside, and the notices),
// unless it is asked to show everything.
class ConsoleLog : public ILogSink {
public:
    enum class Terminal {
        PlayerLines,  // a plain start
        Everything,   // --verbose
        Nothing,      // --log FILE: the lines go there instead
    };
    explicit ConsoleLog(Terminal terminal, FILE* terminalOut = stderr);
    ~ConsoleLog() override;
    ConsoleLog(const ConsoleLog&) = delete;
    ConsoleLog& operator=(const ConsoleLog&) = delete;

    void setTerminal(Terminal terminal) { terminal_ = terminal; }
    // Appends to `file` (the --log file). The lines written before go there first.
    bool appendTo(const std::filesystem::path& file, std::string& error);
    // Starts `file` afresh, its folder made when missing; the previous run's log is kept beside it
    // as `<file>.old`. The lines written before go there first.
    bool startAfresh(const std::filesystem::path& file, std::string& error);
    const std::filesystem::path& file() const { return path_; }

    void write(const std::string& line) override;
    // Something the player should know that is no error, such as where their settings went.
    void notice(const std::string& text);
    // Why the game cannot run: on the terminal whatever it shows, and in the log.
    void fatal(const std::string& why);

    // The terminal's form of an error line: "pellimore: " and the text without the console's tag.
    static std::string forPlayer(const std::string& line);

private:
    bool adopt(FILE* f, const std::filesystem::path& file);
    void toFile(const std::string& line);

    // Lines may come from the picture threads too.
    std::mutex mutex_;
    Terminal terminal_;
    FILE* terminalOut_;
    FILE* file_ = nullptr;
    std::filesystem::path path_;
    // The lines written before the log file is known, up to a bound.
    std::vector<std::string> early_;
    bool fileChosen_ = false;
};

}  // namespace pm
