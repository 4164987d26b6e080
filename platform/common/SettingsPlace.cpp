/*
 * Decides which folder holds the settings store and carries an existing file over from the data
 * folder. placeSettings drives the work: it gets the folder and the store name, lets
 * moveOldSettings deal with the files, and points the FileStores at the new folder unless the move
 * failed. settingsElsewhere applies the same two conditions, a named folder and a valid store
 * name, without moving anything, so the two have to change together.
 */
#include "platform/common/SettingsPlace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pm {

namespace fs = std::filesystem;

namespace {

// The old file's bytes, read without following a link; false with `why` set otherwise.
bool readOld(const fs::path& file, std::string& text, std::string& why) {
    // Without O_NONBLOCK, opening a pipe that has no writer would hang here; the type check below
    // then refuses it.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    // The check is made on the open descriptor, so it holds for the very file that is read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "it is not a regular file";
        return false;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxStoreBytes) {
        ::close(fd);
        why = "it is larger than " + std::to_string(kMaxStoreBytes) + " bytes";
        return false;
    }
    text.clear();
    char chunk[8192];
    ssize_t n = 0;
    while ((n = ::read(fd, chunk, sizeof chunk)) != 0) {
        if (n < 0) {
            if (errno == EINTR) continue;
            why = std::strerror(errno);
            ::close(fd);
            return false;
        }
        text.append(chunk, static_cast<size_t>(n));
        // The file can grow after the size check, so the limit is enforced again while reading;
        // `text` exceeds it by at most one chunk before the loop stops.
        if (text.size() > kMaxStoreBytes) break;
    }
    ::close(fd);
    if (text.size() > kMaxStoreBytes) {
        why = "it is larger than " + std::to_string(kMaxStoreBytes) + " bytes";
        return false;
    }
    return true;
}

// Something stands at `file`; a file that cannot be looked at counts too, for it may hold settings.
bool present(const fs::path& file) {
    struct stat st {};
    // lstat does not follow links, so a dangling link counts as present and is not overlooked.
    return ::lstat(file.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

}  // namespace

std::string settingsStoreName(const Options& options) {
    auto it = options.settings.find("settings_store");
    return it != options.settings.end() ? it->second : "pellimore_settings";
}

fs::path settingsFolder(const Options& options) {
    if (!options.dataDir.empty()) return {};
    std::string base = xdgConfigHome();
    if (base.empty()) return {};
    return fs::path(base) / "pellimore";
}

std::map<std::string, fs::path> settingsElsewhere(const Options& options) {
    fs::path folder = settingsFolder(options);
    std::string name = settingsStoreName(options);
    // The name can come from a setting and becomes part of a path, so an invalid one yields no
    // entry.
    if (folder.empty() || !validStoreName(name)) return {};
    return {{name, folder / (name + ".json")}};
}

// `name` is joined to both paths unchecked; placeSettings validates it before calling.
SettingsMove moveOldSettings(const fs::path& dataDir, const fs::path& folder, const std::string& name) {
    SettingsMove move;
    fs::path from = dataDir / (name + ".json");
    fs::path to = folder / (name + ".json");
    if (!present(from)) return move;
    if (present(to)) {
        move.outcome = SettingsMove::Outcome::LeftBehind;
        move.text = "the settings in " + to.string() + " are used; the older " + from.string() + " is left as it is";
        return move;
    }
    std::string text, why;
    std::error_code ec;
    if (!readOld(from, text, why)) {
        // Each step runs only if the one before succeeded, and `why` carries the reason into the
        // message below. create_directories also returns false for a folder that already exists,
        // so `ec` is tested instead of the result.
        move.outcome = SettingsMove::Outcome::Failed;
    } else if (fs::create_directories(folder, ec); ec) {
        why = "cannot create " + folder.string() + ": " + ec.message();
        move.outcome = SettingsMove::Outcome::Failed;
    } else if (!writeFileAtomically(to, text, why)) {
        move.outcome = SettingsMove::Outcome::Failed;
    }
    if (move.outcome == SettingsMove::Outcome::Failed) {
        move.text = "the settings in " + from.string() + " could not be moved to " + to.string() + " (" + why +
                    "); they are used where they are";
        return move;
    }
    move.outcome = SettingsMove::Outcome::Moved;
    move.text = "your settings moved from " + from.string() + " to " + to.string();
    // remove returns false without an error when the file is already gone, which needs no mention.
    // If the old file does stay, the next call finds both and reports LeftBehind.
    if (!fs::remove(from, ec) && ec) {
        // Both places now hold the same settings; the new one is read from now on.
        move.text += "; the old file could not be removed: " + ec.message();
    }
    return move;
}

SettingsMove placeSettings(FileStores& stores, const Options& options) {
    fs::path folder = settingsFolder(options);
    if (folder.empty()) return {};
    std::string name = settingsStoreName(options);
    if (!validStoreName(name)) return {};
    SettingsMove move = moveOldSettings(stores.dir(), folder, name);
    // NothingToMove and LeftBehind redirect the store too, so a first run without any settings
    // file already uses the new folder.
    if (move.outcome != SettingsMove::Outcome::Failed) stores.keepIn(name, folder);
    return move;
}

}  // namespace pm
