#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/Stores.h"
#include "platform/System.h"

namespace pm {

// Far above any real store (a few hundred bytes); a larger file is refused before it is read.
inline constexpr std::uintmax_t kMaxStoreBytes = 4 * 1024 * 1024;

// Each store is `<dir>/<name>.json`, written through a synced temporary file and a rename, so a
// crash leaves the old or the new file. A file that does not parse, is nested too deep, is larger
// than kMaxStoreBytes or is not a regular file is moved aside, never deleted.
class FileStores : public IStores {
public:
    // Creates the folder and removes the temporary files that writes of other processes left behind.
    FileStores(std::filesystem::path dir, ILogSink& log);

    nlohmann::json load(const std::string& name) override;
    bool save(const std::string& name, const nlohmann::json& data) override;
    void setTroubleListener(std::function<void()> listener) override { trouble_.listen(std::move(listener)); }

    // Keeps the store `name` in `dir` instead of the data folder; the folder is made at its first write.
    void keepIn(const std::string& name, std::filesystem::path dir);
    // The stores kept elsewhere, by name, with their files.
    std::map<std::string, std::filesystem::path> elsewhere() const;

    std::filesystem::path pathOf(const std::string& name) const;
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    std::map<std::string, std::filesystem::path> placed_;
    ILogSink& log_;
    // Stores that exist but could not be read this run: they are never written over.
    std::set<std::string> unreadable_;
    StoreTrouble trouble_;
    void moveAside(const std::filesystem::path& file, const std::string& why);
    // A store that is there but cannot be read: logged, and kept from being written over.
    nlohmann::json unreadable(const std::string& name, const std::string& why);
    void removeStaleTemporaries(const std::filesystem::path& dir);
};

// A store name as a file name may hold it: letters, digits, '_', '-' and '.', not leading with '.',
// at most 200 characters, so that nothing can leave the folder and a store moves between platforms.
bool validStoreName(const std::string& name);

// The text store `name` is written as, or nothing (and a log line) when it is over kMaxStoreBytes:
// a store the next start would move aside is not written, and the old one stays.
std::optional<std::string> storeText(const std::string& name, const nlohmann::json& data, ILogSink& log);

// Writes `text` to `file` atomically: a temporary file created new in the same folder (never through an
// existing file or link), fsync, rename, fsync of the folder.
bool writeFileAtomically(const std::filesystem::path& file, const std::string& text, std::string& error);

}  // namespace pm
