#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/common/FileAssets.h"

namespace pm::test {
namespace {

namespace fs = std::filesystem;

// Where the game looks for its assets, from the folders around a made-up executable.
class AssetsRoot : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pm-assets-root-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path root_;
};

TEST_F(AssetsRoot, AnInstallFirstThenABuildTreeThenTheFallback) {
    struct Case {
        std::vector<std::string> assets;  // folders that hold a settings.json
        std::string exe;
        std::string expected;  // empty: the fallback
    };
    const Case cases[] = {
        {{"prefix/share/pellimore"}, "prefix/bin/pellimore", "prefix/share/pellimore"},
        // Installed inside a checkout, the installed copy wins over the checkout's own assets.
        {{"checkout/assets", "checkout/out/share/pellimore"}, "checkout/out/bin/pellimore", "checkout/out/share/pellimore"},
        {{"checkout/assets"}, "checkout/build/debug/pellimore", "checkout/assets"},
        {{"checkout/assets"}, "checkout/pellimore", "checkout/assets"},
        // A share folder without settings is no assets folder.
        {{}, "prefix/bin/pellimore", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case in a folder of its own, so no case sees another's files.
        fs::path base = root_ / std::to_string(++n);
        fs::create_directories(base / "prefix/share/pellimore");
        for (const std::string& dir : c.assets) {
            fs::create_directories(base / dir);
            std::ofstream(base / dir / "settings.json") << "{}";
        }
        fs::path found = assetsRootBeside(base / c.exe, "FALLBACK");
        EXPECT_EQ(found, c.expected.empty() ? fs::path("FALLBACK") : base / c.expected) << c.exe;
    }
}

}  // namespace
}  // namespace pm::test
