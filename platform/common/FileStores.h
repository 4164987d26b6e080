#pragma once

#include <filesystem>
#include <string>

#include "platform/Stores.h"
#include "platform/System.h"

namespace pm {

// Each store is `<dir>/<name>.json`, written through a synced temporary file and a rename, so a
// crash leaves the old or the new file. A file that does not parse is moved aside, never deleted.
class FileStores : public IStores {
public:
    FileStores(std::filesystem::path dir, ILogSink& log);

    nlohmann::json load(const std::string& name) override;
    bool save(const std::string& name, const nlohmann::json& data) override;

    std::filesystem::path pathOf(const std::string& name) const;
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    ILogSink& log_;
    void moveAside(const std::filesystem::path& file, const std::string& why);
};

// Writes `text` to `file` atomically: temporary file in the same folder, fsync, rename, fsync of the folder.
bool writeFileAtomically(const std::filesystem::path& file, const std::string& text, std::string& error);

}  // namespace pm
