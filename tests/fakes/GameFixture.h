#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/engine/SceneDirector.h"
#include "programs/headless/HeadlessRun.h"

namespace pm::test {

// A whole headless game on a fresh data folder of its own. The data folder and the log lie in one
// folder of the test's, which goes with the test.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void TearDown() override {
        run.reset();
        std::filesystem::remove_all(root);
    }

    // A second start keeps the data folder: the game starts again on what the first one left.
    void start(const std::string& device = "desktop", const std::string& os = "") {
        run.reset();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = std::filesystem::temp_directory_path() /
               ("pm-test-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                std::to_string(::getpid()));
        std::filesystem::create_directories(root);
        dataDir = root / "data";
        logFile = root / "game.log";
        Options options;
        options.headless = true;
        options.dataDir = dataDir.string();
        options.device = device;
        options.os = os;
        options.logFile = logFile.string();
        run = std::make_unique<HeadlessRun>(options, nullptr);
    }

    SceneDirector& d() { return run->director(); }
    // Past scene 1 and the splash, on the title.
    void toTitle() { run->clock().advanceMs(5000); }
    bool logged(const std::string& text) const {
        for (const auto& line : run->log().sinceMark()) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    int played(const std::string& sound) const {
        int n = 0;
        for (const auto& s : run->audio().startedSinceMark()) n += s == sound;
        return n;
    }
    void mark() {
        run->audio().mark();
        run->log().mark();
        run->system().mark();
    }

    std::filesystem::path root;
    std::filesystem::path dataDir;
    std::filesystem::path logFile;
    std::unique_ptr<HeadlessRun> run;
};

}  // namespace pm::test
