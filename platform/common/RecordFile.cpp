#include "platform/common/RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/common/OutsideJson.h"

namespace pm {

namespace fs = std::filesystem;

namespace {

// A store bigger than this is named in the header but not copied: the header is one line a store.
constexpr off_t kMaxRecordedStoreBytes = 64 * 1024;

bool storeName(const std::string& name) {
    if (name.empty() || name[0] == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.';
    });
}

// The text of a plain file, read without following a link or blocking on a pipe; false when it
// is not a plain file of at most `limit` bytes.
bool readPlainFile(const fs::path& file, off_t limit, std::string& text, std::string& why) {
    struct stat before {};
    if (::lstat(file.c_str(), &before) != 0 || !S_ISREG(before.st_mode)) {
        why = "not a plain file";
        return false;
    }
    if (before.st_size > limit) {
        why = std::to_string(before.st_size) + " bytes";
        return false;
    }
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    struct stat opened {};
    if (fd < 0 || ::fstat(fd, &opened) != 0 || opened.st_ino != before.st_ino || opened.st_dev != before.st_dev) {
        if (fd >= 0) ::close(fd);
        why = "it could not be read";
        return false;
    }
    char chunk[8192];
    ssize_t n = 0;
    text.clear();
    while ((n = ::read(fd, chunk, sizeof chunk)) > 0 && static_cast<off_t>(text.size()) <= limit) text.append(chunk, n);
    ::close(fd);
    if (n < 0 || static_cast<off_t>(text.size()) > limit) {
        why = "it could not be read";
        return false;
    }
    return true;
}

// A value that cannot stand on one line as it is (a newline, a carriage return or a NUL in it),
// with those bytes and every backslash written as \xHH, which the shell's printf %b gives back.
bool needsEscapes(const std::string& text) { return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos; }

std::string escaped(const std::string& text) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        if (c == '\\' || c == '\r' || c == '\n' || c == '\0') {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// One `#!` line of a header value, byte for byte: as it is when it fits on the line, else escaped.
std::string headerLine(const std::string& verb, const std::string& value) {
    return needsEscapes(value) ? "#! " + verb + "x " + escaped(value) : "#! " + verb + " " + value;
}

std::string utcNow() {
    std::time_t now = std::time(nullptr);
    std::tm parts {};
    char text[40] = "an unknown time";
    if (gmtime_r(&now, &parts)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts);
    return text;
}

}  // namespace

RecordFile::~RecordFile() {
    if (fd_ < 0) return;
    ::fsync(fd_);
    ::close(fd_);
}

bool RecordFile::open(const fs::path& path, std::string& error) {
    // Not blocking: a pipe with nobody reading would hold the open for ever; it is refused below.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errno == ELOOP ? std::string("it is a link") : std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "it is not a plain file";
        return false;
    }
    // Emptying a file that has another name would empty that one too.
    if (st.st_nlink > 1) {
        ::close(fd);
        error = "it has other names (hard links)";
        return false;
    }
    if (::ftruncate(fd, 0) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    return true;
}

bool RecordFile::writeLine(const std::string& line) {
    if (fd_ < 0) return false;
    std::string text = line + "\n";
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool isSecretSetting(const std::string& name) {
    for (const char* mark : {"key", "signature", "token", "secret", "password"}) {
        if (name.find(mark) != std::string::npos) return true;
    }
    return false;
}

std::vector<std::string> recordingHeader(const Options& options, const std::string& version,
                                         const std::string& language, int screenWidth, int screenHeight,
                                         const fs::path& dataDir,
                                         const std::map<std::string, fs::path>& elsewhere) {
    std::vector<std::string> lines;
    lines.push_back("# pellimore " + version + ", a session recorded " + utcNow() + ".");
    lines.push_back("# Replay: tests/scripts/run_script.sh GAME THIS_FILE SCRATCH_DIR, which applies the #! lines;");
    lines.push_back("# or pellimore --headless with the options of the #! arg lines and a data folder holding the stores.");

    std::vector<std::string> args;
    if (!language.empty()) args.insert(args.end(), {"--lang", language});
    args.insert(args.end(), {"--device", options.device});
    if (!options.os.empty()) args.insert(args.end(), {"--os", options.os});
    if (screenWidth > 0 && screenHeight > 0) {
        args.insert(args.end(), {"--screen", std::to_string(screenWidth) + "x" + std::to_string(screenHeight)});
    }
    std::vector<std::string> withheld;
    for (const auto& [key, value] : options.settings) {
        // A recording is made to be handed on: keys, signatures and tokens stay out of it.
        if (isSecretSetting(key)) {
            withheld.push_back(key);
            continue;
        }
        args.insert(args.end(), {"--setting", key + "=" + value});
    }
    if (options.ads != "fill") args.insert(args.end(), {"--ads", options.ads});
    // One option word a line, so that spaces, quotes and any byte come back as they were given.
    for (const auto& a : args) lines.push_back(headerLine("arg", a));
    for (const auto& key : withheld) lines.push_back("# --setting " + key + " was given; its value is not recorded.");

    std::map<std::string, fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(dataDir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& file = it->path();
        if (file.extension() != ".json") continue;
        std::string name = file.stem().string();
        if (storeName(name)) files[name] = file;
    }
    // The game reads such a store from its own place once it is there; until then from the data folder.
    for (const auto& [name, file] : elsewhere) {
        if (fs::symlink_status(file, ec).type() != fs::file_type::not_found) files[name] = file;
    }
    for (const auto& [name, file] : files) {
        std::string text, why;
        if (!readPlainFile(file, kMaxRecordedStoreBytes, text, why)) {
            lines.push_back("# store " + name + " is not recorded: " + why);
            continue;
        }
        // The file as it is, byte for byte: a replay must find what this session found.
        lines.push_back(headerLine("store", name + " " + text));
    }
    return lines;
}

namespace {

// Two names of one file, or of one place when the file does not exist yet.
bool sameFile(const fs::path& a, const fs::path& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code ec;
    if (fs::equivalent(a, b, ec) && !ec) return true;
    fs::path ca = fs::weakly_canonical(a, ec);
    if (ec) return false;
    fs::path cb = fs::weakly_canonical(b, ec);
    return !ec && ca == cb;
}

// `file` lies in `dir` or in a folder under it.
bool inside(const fs::path& file, const fs::path& dir) {
    std::error_code ec;
    fs::path f = fs::weakly_canonical(file, ec);
    if (ec) return false;
    fs::path d = fs::weakly_canonical(dir, ec);
    if (ec || d.empty()) return false;
    auto [end, rest] = std::mismatch(d.begin(), d.end(), f.begin(), f.end());
    return end == d.end() && rest != f.end();
}

}  // namespace

std::string recordRefusal(const std::string& record, const std::string& script, const std::string& logFile,
                          const std::filesystem::path& dataDir) {
    if (sameFile(record, script)) return "it is the script being played";
    if (sameFile(record, logFile)) return "it is the log file";
    if (inside(record, dataDir)) return "it is in the game's data folder " + dataDir.string() + ", beside the stores";
    return "";
}

}  // namespace pm
