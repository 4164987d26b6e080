/*
 * Sends log lines to a file and, depending on the terminal mode, to the terminal. Lines written
 * before a file is chosen wait in memory, and adopt replays them in order once appendTo or
 * startAfresh has opened one. If opening fails, the waiting lines are dropped and buffering ends.
 * The public calls that write or open take the mutex, while adopt and toFile expect it to be held
 * already, because it is not recursive.
 */
#include "platform/common/ConsoleLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pm {

namespace fs = std::filesystem;

namespace {

constexpr const char* kErrorTag = "Error Log:\t";
// More than a start-up writes before its log file is open.
constexpr size_t kEarlyLines = 2000;

// rfind from position 0 can match at the start alone, so this is a prefix test that does not scan
// the line.
bool isError(const std::string& line) { return line.rfind(kErrorTag, 0) == 0; }

}  // namespace

ConsoleLog::ConsoleLog(Terminal terminal, FILE* terminalOut) : terminal_(terminal), terminalOut_(terminalOut) {}

ConsoleLog::~ConsoleLog() {
    if (file_) std::fclose(file_);
}

// Turns "Error Log:\tno sound " into "pellimore: no sound"; the trailing spaces are those the
// console form adds.
std::string ConsoleLog::forPlayer(const std::string& line) {
    std::string text = isError(line) ? line.substr(std::strlen(kErrorTag)) : line;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return "pellimore: " + text;
}

bool ConsoleLog::adopt(FILE* f, const fs::path& file) {
    fileChosen_ = true;
    file_ = f;
    path_ = file;
    for (const auto& line : early_) toFile(line);
    early_.clear();
    early_.shrink_to_fit();
    return true;
}

bool ConsoleLog::appendTo(const fs::path& file, std::string& error) {
    std::lock_guard<std::mutex> hold(mutex_);
    FILE* f = std::fopen(file.c_str(), "a");
    if (!f) {
        error = std::strerror(errno);
        // Marks the choice as made although it failed, so toFile stops collecting lines that no
        // file will take.
        fileChosen_ = true;
        early_.clear();
        return false;
    }
    return adopt(f, file);
}

bool ConsoleLog::startAfresh(const fs::path& file, std::string& error) {
    std::lock_guard<std::mutex> hold(mutex_);
    std::error_code ec;
    // Errors here and from the rename are ignored: a first run has nothing to rename, and an
    // unusable folder shows up when the file is opened.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    fs::path old = file;
    old += ".old";
    fs::rename(file, old, ec);
    // Made new, never through a link left at its name.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    FILE* f = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
    if (!f) {
        // Read before the close below, which could change errno.
        error = std::strerror(errno);
        if (fd >= 0) ::close(fd);
        fileChosen_ = true;
        early_.clear();
        return false;
    }
    return adopt(f, file);
}

// Flushes after each line so that a crash loses none already written. While no file is chosen,
// lines past the early bound are dropped and the oldest are kept.
void ConsoleLog::toFile(const std::string& line) {
    if (file_) {
        std::fputs(line.c_str(), file_);
        std::fputc('\n', file_);
        std::fflush(file_);
    } else if (!fileChosen_ && early_.size() < kEarlyLines) {
        early_.push_back(line);
    }
}

void ConsoleLog::write(const std::string& line) {
    std::lock_guard<std::mutex> hold(mutex_);
    toFile(line);
    if (terminal_ == Terminal::Everything) {
        std::fprintf(terminalOut_, "%s\n", line.c_str());
    } else if (terminal_ == Terminal::PlayerLines && isError(line)) {
        std::fprintf(terminalOut_, "%s\n", forPlayer(line).c_str());
    }
}

void ConsoleLog::notice(const std::string& text) {
    std::lock_guard<std::mutex> hold(mutex_);
    std::string line = "Traced Log:\t" + text + " ";
    toFile(line);
    if (terminal_ == Terminal::Everything) {
        std::fprintf(terminalOut_, "%s\n", line.c_str());
    } else if (terminal_ == Terminal::PlayerLines) {
        std::fprintf(terminalOut_, "pellimore: %s\n", text.c_str());
    }
}

void ConsoleLog::fatal(const std::string& why) {
    std::lock_guard<std::mutex> hold(mutex_);
    std::string line = kErrorTag + why + " ";
    toFile(line);
    if (terminal_ == Terminal::Everything) {
        std::fprintf(terminalOut_, "%s\n", line.c_str());
    } else {
        // Also reached in the Nothing mode, unlike in notice.
        std::fprintf(terminalOut_, "pellimore: %s\n", why.c_str());
    }
}

}  // namespace pm
