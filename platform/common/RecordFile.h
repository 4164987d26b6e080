#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/common/Options.h"

namespace pm {

// The file a session is recorded into. Each line goes to the system as soon as it is written, so
// that a crash or a kill of the game leaves every line before it.
class RecordFile {
public:
    RecordFile() = default;
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Opens `path` empty: a new file, or an existing plain file with no other name, emptied. Never
    // through a link, a device or a pipe. False with `error` set when it cannot be.
    bool open(const std::filesystem::path& path, std::string& error);
    // Appends `line` and a newline; false when the system took less.
    bool writeLine(const std::string& line);
    bool isOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// The first lines of a recording: what it is and when, then the `#!` lines that prepare a replay
// as this session was started (tests/scripts/run_script.sh honours them): the options that shape
// the game and every store of `dataDir` as it is before the game starts. A store kept outside the
// data folder (`elsewhere`: name to file) is recorded from its own file when that exists; a replay
// finds every store in its one data folder.
std::vector<std::string> recordingHeader(const Options& options, const std::string& version,
                                         const std::string& language, int screenWidth, int screenHeight,
                                         const std::filesystem::path& dataDir,
                                         const std::map<std::string, std::filesystem::path>& elsewhere = {});

// Why `record` may not take a recording, "" when it may: it is the script being played (which a
// recording would empty before it is read), the log file, or a file of the game's data folder (a
// store the recording would destroy).
std::string recordRefusal(const std::string& record, const std::string& script, const std::string& logFile,
                          const std::filesystem::path& dataDir);

}  // namespace pm
