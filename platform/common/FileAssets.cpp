#include "platform/common/FileAssets.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#ifndef PELLIMORE_SOURCE_ASSETS
#define PELLIMORE_SOURCE_ASSETS "assets"
#endif

namespace pm {

namespace fs = std::filesystem;

fs::path FileAssets::resolve(const std::string& path) const {
    // Asset paths come from our own layout files; a path that climbs out of the folder is refused.
    fs::path p(path);
    if (p.is_absolute()) return {};
    for (const auto& part : p) {
        if (part == "..") return {};
    }
    return root_ / p;
}

bool FileAssets::readText(const std::string& path, std::string& out) const {
    fs::path file = resolve(path);
    if (file.empty()) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

bool FileAssets::exists(const std::string& path) const {
    fs::path file = resolve(path);
    std::error_code ec;
    return !file.empty() && fs::is_regular_file(file, ec);
}

fs::path findAssetsRoot(const char* argv0) {
    if (const char* env = std::getenv("PELLIMORE_ASSETS"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec && argv0) exe = fs::absolute(argv0, ec);
    return assetsRootBeside(exe, PELLIMORE_SOURCE_ASSETS);
}

std::string assetsProblem(const fs::path& root) {
    std::error_code ec;
    std::string named = "the game's assets folder " + root.string();
    if (!fs::is_directory(root, ec)) return named + " does not exist";
    // Without the scene layouts there is nothing to show: the window would stay black.
    if (!fs::is_regular_file(root / "layout" / "index.json", ec)) return named + " holds no layouts (layout/index.json)";
    return "";
}

fs::path assetsRootBeside(const fs::path& exe, const fs::path& fallback) {
    std::error_code ec;
    // An installed game keeps its assets in PREFIX/share/pellimore beside PREFIX/bin; this comes
    // first, so that an install inside a checkout never plays the checkout's assets.
    fs::path installed = exe.parent_path().parent_path() / "share" / "pellimore";
    if (fs::is_regular_file(installed / "settings.json", ec)) return installed.lexically_normal();
    for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
        if (fs::is_regular_file(dir / "assets" / "settings.json", ec)) return dir / "assets";
    }
    return fallback;
}

}  // namespace pm
