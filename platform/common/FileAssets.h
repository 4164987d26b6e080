#pragma once

#include <filesystem>
#include <string>

#include "platform/System.h"

namespace pm {

// Game files read from the assets folder.
class FileAssets : public IAssets {
public:
    explicit FileAssets(std::filesystem::path root) : root_(std::move(root)) {}
    bool readText(const std::string& path, std::string& out) const override;
    bool exists(const std::string& path) const override;
    std::filesystem::path resolve(const std::string& path) const;
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

// The assets folder: $PELLIMORE_ASSETS, else the one found beside the running executable.
std::filesystem::path findAssetsRoot(const char* argv0);
// Why the game cannot run on the assets folder `root` (it is missing, or holds no layouts), naming
// the folder; empty when it can.
std::string assetsProblem(const std::filesystem::path& root);
// The assets folder for the executable `exe`: an install's ../share/pellimore, else an `assets`
// folder in the executable's folder or one above it (a build tree), else `fallback`.
std::filesystem::path assetsRootBeside(const std::filesystem::path& exe, const std::filesystem::path& fallback);

}  // namespace pm
