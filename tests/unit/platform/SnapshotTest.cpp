// The runner's snapshot: the window's own drawing of the canvas, offscreen, written as a PNG.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/fakes/ScriptedGame.h"

namespace pm::test {
namespace {

uint32_t bigEndian(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

TEST(Snapshot, WritesTheCanvasAsAPngOfTheCanvasShape) {
    ScriptedGame g("snapshot");
    g.start();
    fs::path file = fs::temp_directory_path() / ("pm-snapshot-" + std::to_string(::getpid()) + ".png");
    std::string printed;
    ASSERT_EQ(g.line("wait 5000", printed), 0);
    ASSERT_EQ(g.line("snapshot " + file.string() + " 400", printed), 0) << printed;
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(file);
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    EXPECT_EQ(bigEndian(bytes, 16), 400u);
    EXPECT_EQ(bigEndian(bytes, 20), 243u);
    // A drawn title, not an empty frame: a flat image compresses to far less.
    EXPECT_GT(bytes.size(), 8000u);

    // A folder that cannot be written fails the line and writes nothing.
    EXPECT_EQ(g.line("snapshot /nonexistent-folder/x.png", printed), 1);
    EXPECT_NE(printed.find("FAIL"), std::string::npos) << printed;
    EXPECT_EQ(g.line("snapshot x.png 5000", printed), 2);
}

}  // namespace
}  // namespace pm::test
