#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/common/FileStores.h"
#include "tests/fakes/RecordingLog.h"

namespace pm {

namespace fs = std::filesystem;

namespace {

using test::RecordingLog;

fs::path freshDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("pm-stores-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    return dir;
}

}  // namespace

TEST(FileStores, RoundTripKeepsJsonTypes) {
    RecordingLog log;
    fs::path dir = freshDir("roundtrip");
    FileStores stores(dir, log);
    nlohmann::json data = {{"EscChaName", 3}, {"flag", true}, {"name", "x"}, {"none", nullptr}};
    ASSERT_TRUE(stores.save("pellimore_lek_so_123s", data));
    EXPECT_EQ(stores.load("pellimore_lek_so_123s"), data);
    EXPECT_TRUE(fs::exists(dir / "pellimore_lek_so_123s.json"));
    EXPECT_EQ(stores.load("never_written"), nlohmann::json::object());
    fs::remove_all(dir);
}

TEST(FileStores, CorruptOrNonObjectFileIsMovedAsideAndReadAsEmpty) {
    for (const std::string& text : {std::string("{\"EscChaName\": 4"), std::string("[1, 2]"), std::string("\xff\xfe")}) {
        RecordingLog log;
        fs::path dir = freshDir("corrupt");
        FileStores stores(dir, log);
        std::ofstream(dir / "s.json") << text;
        EXPECT_EQ(stores.load("s"), nlohmann::json::object()) << text;
        EXPECT_FALSE(fs::exists(dir / "s.json"));
        int aside = 0;
        for (const auto& e : fs::directory_iterator(dir)) {
            if (e.path().filename().string().rfind("s.json.corrupt-", 0) == 0) {
                ++aside;
                std::ifstream in(e.path());
                std::string kept((std::istreambuf_iterator<char>(in)), {});
                EXPECT_EQ(kept, text);
            }
        }
        EXPECT_EQ(aside, 1);
        EXPECT_EQ(log.lines.size(), 1u);
        fs::remove_all(dir);
    }
}

TEST(FileStores, RefusesNamesThatLeaveTheFolder) {
    RecordingLog log;
    fs::path dir = freshDir("names");
    FileStores stores(dir, log);
    EXPECT_FALSE(stores.save("../escape", {{"a", 1}}));
    EXPECT_FALSE(stores.save("a/b", {{"a", 1}}));
    EXPECT_FALSE(fs::exists(dir.parent_path() / "escape.json"));
    fs::remove_all(dir);
}

TEST(FileStores, UnwritableFolderFailsWithALogLine) {
    RecordingLog log;
    fs::path dir = freshDir("unwritable");
    fs::create_directories(dir);
    std::ofstream(dir / "plain") << "x";
    FileStores stores(dir / "plain" / "data", log);
    log.lines.clear();
    EXPECT_FALSE(stores.save("s", {{"a", 1}}));
    EXPECT_FALSE(stores.save("s", {{"a", 2}}));
    EXPECT_EQ(log.lines.size(), 2u);
    fs::remove_all(dir);
}

// A process killed at any moment of a write leaves the old file or the new one, never a torn one.
TEST(FileStores, KillDuringWriteLeavesOldOrNewFile) {
    fs::path dir = freshDir("kill");
    fs::create_directories(dir);
    fs::path file = dir / "s.json";
    std::string oldText = nlohmann::json({{"v", "old"}}).dump();
    std::string error;
    ASSERT_TRUE(writeFileAtomically(file, oldText, error)) << error;
    std::string big(2 * 1024 * 1024, 'n');
    std::string newText = nlohmann::json({{"v", big}}).dump();
    std::mt19937 random(7);
    for (int round = 0; round < 12; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::string e;
            for (;;) writeFileAtomically(file, newText, e);
        }
        usleep(std::uniform_int_distribution<int>(0, 20000)(random));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_TRUE(text == oldText || text == newText) << "torn file of " << text.size() << " bytes";
    }
    fs::remove_all(dir);
}

}  // namespace pm
