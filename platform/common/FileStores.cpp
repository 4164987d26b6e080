/*
 * Keeps each named store as one JSON file that outlives crashes and damage. A load looks at the
 * file, opens it, checks that it is still the same one, reads it within the size limit and parses
 * it; when a step fails, the caller gets an empty object. Bad content is moved aside, while a file
 * that cannot be read puts its name in unreadable_, and saves of that store are refused until a
 * load clears the mark. A save turns the data into text for writeFileAtomically, and the leftovers
 * of killed writes are swept when a folder is taken into use.
 */
#include "platform/common/FileStores.h"

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string_view>

#include "platform/common/OutsideJson.h"

namespace pm {

namespace fs = std::filesystem;

namespace {

// A write may take only part of the text, so the loop goes on from the first byte not yet written;
// an empty text succeeds without a call.
bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Matches what pathOf and createTemporary put together, `.json` and then `.tmp-`; if either ending
// changes, the sweep no longer finds the leftovers.
constexpr const char* kTemporaryMark = ".json.tmp-";
// Names tried after `<file>.tmp-<pid>` is taken (a leftover of an earlier process with our pid, or a
// planted file): `<file>.tmp-<pid>-1` and on.
constexpr int kTemporaryAlternatives = 8;

bool allDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// The pid in a temporary file name of one of our stores (`<store>.json.tmp-<pid>[-<n>]`), or -1.
long temporaryPid(const std::string& fileName) {
    // The last mark counts, since a store name may itself contain dots and dashes. For
    // `player.json.tmp-4242-3` the name is `player`, the rest is `4242-3` and the result is 4242.
    auto mark = fileName.rfind(kTemporaryMark);
    if (mark == std::string::npos || !validStoreName(fileName.substr(0, mark))) return -1;
    std::string_view rest = std::string_view(fileName).substr(mark + std::strlen(kTemporaryMark));
    auto dash = rest.find('-');
    std::string_view pid = rest.substr(0, dash);
    // Nine digits at most fit a long even where it has 32 bits, so std::stol below cannot throw.
    if (!allDigits(pid) || pid.size() > 9) return -1;
    if (dash != std::string_view::npos && !allDigits(rest.substr(dash + 1))) return -1;
    return std::stol(std::string(pid));
}

// Creates a new temporary file beside `file`; never opens an existing file or follows a link.
int createTemporary(const fs::path& file, fs::path& tmp, std::string& error) {
    // The same folder means the same file system, which rename needs to replace the old file in
    // one step.
    std::string base = file.string() + ".tmp-" + std::to_string(::getpid());
    // Attempt 0 is the plain name and 1 to 8 add a suffix, nine names in all.
    for (int attempt = 0; attempt <= kTemporaryAlternatives; ++attempt) {
        tmp = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) return fd;
        // Only a taken name is worth another try; a missing folder or a refused permission would
        // fail under the other names too.
        if (errno != EEXIST) {
            error = std::string("cannot create ") + tmp.string() + ": " + std::strerror(errno);
            return -1;
        }
    }
    error = "every temporary name for " + file.string() + " is taken";
    return -1;
}

}  // namespace

bool writeFileAtomically(const fs::path& file, const std::string& text, std::string& error) {
    fs::path tmp;
    int fd = createTemporary(file, tmp, error);
    if (fd < 0) return false;
    // The text must be on disk before the rename, or a power cut could leave the final name on an
    // empty or partial file.
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    // close and unlink may change errno, so the cause is kept for the message.
    int savedErrno = errno;
    ::close(fd);
    if (!ok) {
        error = std::string("cannot write ") + tmp.string() + ": " + std::strerror(savedErrno);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        error = std::string("cannot rename over ") + file.string() + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself lasts only once the folder is on disk.
    int dirFd = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    // The new file is already in place here, so a folder that cannot be opened or synced does not
    // turn the write into a failure.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

FileStores::FileStores(fs::path dir, ILogSink& log) : dir_(std::move(dir)), log_(log) {
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) {
        log_.write("Error Log:\tcannot create the data folder " + dir_.string() + ": " + ec.message() + " ");
        return;
    }
    removeStaleTemporaries(dir_);
}

void FileStores::keepIn(const std::string& name, fs::path dir) {
    // Sweeps before `dir` is moved from; a folder that does not exist yet simply yields no
    // entries.
    removeStaleTemporaries(dir);
    placed_[name] = std::move(dir);
}

std::map<std::string, fs::path> FileStores::elsewhere() const {
    std::map<std::string, fs::path> files;
    for (const auto& [name, dir] : placed_) files[name] = dir / (name + ".json");
    return files;
}

void FileStores::removeStaleTemporaries(const fs::path& dir) {
    // A write killed before its rename leaves its temporary file; only this process's own may still
    // be in use, and anything that is not a plain file was not made by a write and is left alone.
    long self = ::getpid();
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string fileName = it->path().filename().string();
        long pid = temporaryPid(fileName);
        if (pid < 0 || pid == self) continue;
        std::error_code typeError;
        // is_regular_file follows links, so the second test is what keeps a link to a plain file
        // from being removed.
        if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) {
            log_.write("Error Log:\tremoved the stale temporary file " + it->path().string() + " ");
        } else if (removeError) {
            log_.write("Error Log:\tcannot remove the stale temporary file " + it->path().string() + ": " +
                       removeError.message() + " ");
        }
    }
}

fs::path FileStores::pathOf(const std::string& name) const {
    auto it = placed_.find(name);
    return (it == placed_.end() ? dir_ : it->second) / (name + ".json");
}

void FileStores::moveAside(const fs::path& file, const std::string& why) {
    auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    fs::path aside = file;
    // `player.json` becomes `player.json.corrupt-1700000000000`; as it ends in digits and not in
    // `.json`, no store name can lead pathOf to it.
    aside += ".corrupt-" + std::to_string(stamp);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        log_.write("Error Log:\tstore " + file.string() + " " + why + "; it could not be moved aside: " +
                   ec.message() + " ");
    } else {
        log_.write("Error Log:\tstore " + file.string() + " " + why + "; moved aside to " + aside.string() + " ");
    }
}

std::optional<std::string> storeText(const std::string& name, const nlohmann::json& data, ILogSink& log) {
    // Invalid UTF-8 is replaced instead of making dump throw, so a bad string cannot stop a save.
    std::string text = data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() <= kMaxStoreBytes) return text;
    log.write("Error Log:\tstore " + name + " not written: " + std::to_string(text.size()) +
              " bytes is over the limit of " + std::to_string(kMaxStoreBytes) + " ");
    return std::nullopt;
}

bool validStoreName(const std::string& name) {
    // With 200 characters there is still room for `.json` and the temporary or corrupt ending
    // within the usual limit of 255 bytes for a file name.
    if (name.empty() || name.size() > 200 || name[0] == '.') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

nlohmann::json FileStores::load(const std::string& name) {
    if (!validStoreName(name)) {
        log_.write("Error Log:\trefused store name " + name + " ");
        return nlohmann::json::object();
    }
    fs::path file = pathOf(name);
    // Looked at before it is opened: a FIFO would block the open for ever, a link may lead anywhere.
    struct stat before {};
    if (::lstat(file.c_str(), &before) != 0) {
        // No file (or no folder to hold one) is no store; anything else may hide the player's data.
        if (errno != ENOENT && errno != ENOTDIR) return unreadable(name, std::strerror(errno));
        // With no file left there is nothing to protect, so saves may write again.
        unreadable_.erase(name);
        return nlohmann::json::object();
    }
    if (!S_ISREG(before.st_mode)) {
        moveAside(file, "is not a regular file");
        return nlohmann::json::object();
    }
    if (static_cast<std::uintmax_t>(before.st_size) > kMaxStoreBytes) {
        moveAside(file, "is larger than " + std::to_string(kMaxStoreBytes) + " bytes");
        return nlohmann::json::object();
    }
    // O_NONBLOCK keeps a FIFO swapped in after the look from blocking the open, and O_NOFOLLOW
    // makes the open fail on a link swapped in.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return unreadable(name, std::strerror(errno));
    // The name may have been replaced between the look and the open; what was opened is what counts.
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_ino != before.st_ino ||
        opened.st_dev != before.st_dev) {
        ::close(fd);
        return unreadable(name, "it changed while it was opened");
    }
    // Read at most one byte past the limit, so a file that grew after the look is still caught.
    std::string text;
    char chunk[65536];
    bool readFailed = false;
    // Stops after the chunk that crosses the limit, so the text never holds more than 4194304 +
    // 65536 bytes.
    while (text.size() <= kMaxStoreBytes) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            readFailed = true;
            break;
        }
        if (n == 0) break;
        text.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    if (readFailed) return unreadable(name, std::strerror(errno));
    // The file was read, so its mark goes even when the content turns out bad and is moved aside.
    unreadable_.erase(name);
    if (text.size() > kMaxStoreBytes) {
        moveAside(file, "is larger than " + std::to_string(kMaxStoreBytes) + " bytes");
        return nlohmann::json::object();
    }
    OutsideJsonResult parsed = parseOutsideJson(text);
    if (parsed.outcome == OutsideJsonOutcome::TooDeep) {
        moveAside(file, "is " + parsed.why);
        return nlohmann::json::object();
    }
    if (parsed.outcome != OutsideJsonOutcome::Parsed) {
        moveAside(file, "does not parse");
        return nlohmann::json::object();
    }
    if (!parsed.value.is_object()) {
        moveAside(file, "is not a JSON object");
        return nlohmann::json::object();
    }
    // A member is not moved implicitly on return, so std::move spares a copy of the document.
    return std::move(parsed.value);
}

nlohmann::json FileStores::unreadable(const std::string& name, const std::string& why) {
    // insert tells whether the name is new, so repeated loads of the same unreadable store log
    // once.
    if (unreadable_.insert(name).second) {
        log_.write("Error Log:\tstore " + pathOf(name).string() + " cannot be read (" + why +
                   "): this run uses its defaults and writes nothing over it ");
    }
    return nlohmann::json::object();
}

bool FileStores::save(const std::string& name, const nlohmann::json& data) {
    if (!validStoreName(name)) {
        log_.write("Error Log:\trefused store name " + name + " ");
        return false;
    }
    // What could not be read may still hold the player's progress: it is never replaced.
    if (unreadable_.count(name)) {
        trouble_.report();
        return false;
    }
    std::optional<std::string> written = storeText(name, data, log_);
    if (!written) {
        trouble_.report();
        return false;
    }
    const std::string& text = *written;
    std::string error;
    if (auto it = placed_.find(name); it != placed_.end()) {
        std::error_code ec;
        // An error here is dropped because the write below then fails and reports it with its own
        // message.
        fs::create_directories(it->second, ec);
    }
    if (!writeFileAtomically(pathOf(name), text, error)) {
        log_.write("Error Log:\tstore " + name + " not written: " + error + " ");
        trouble_.report();
        return false;
    }
    return true;
}

}  // namespace pm
