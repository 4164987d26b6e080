#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/SceneDirector.h"
#include "programs/headless/HeadlessRun.h"

namespace pm::test {

// A whole headless game on a fresh data folder of its own.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void TearDown() override {
        run.reset();
        std::filesystem::remove_all(dataDir);
    }

    void start(const std::string& device = "desktop", const std::string& os = "") {
        run.reset();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir = std::filesystem::temp_directory_path() /
                  ("pm-test-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                   std::to_string(::getpid()));
        Options options;
        options.headless = true;
        options.dataDir = dataDir.string();
        options.device = device;
        options.os = os;
        options.logFile = (dataDir.parent_path() / (dataDir.filename().string() + ".log")).string();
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

    std::filesystem::path dataDir;
    std::unique_ptr<HeadlessRun> run;
};

}  // namespace pm::test
