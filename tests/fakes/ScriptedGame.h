#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/hints/Hints.h"
#include "game/engine/Inventory.h"
#include "game/engine/SceneDirector.h"
#include "programs/headless/HeadlessRun.h"
#include "programs/headless/ScriptRunner.h"

namespace pm::test {

namespace fs = std::filesystem;

// The playthrough script of a level.
inline fs::path playthroughOf(int level) {
    return fs::path(PELLIMORE_TEST_ASSETS).parent_path() / "tests" / "scripts" /
           ("level" + std::to_string(level) + "_playthrough.script");
}

// A headless game driven by runner lines, on a data folder of its own.
class ScriptedGame {
public:
    explicit ScriptedGame(const std::string& tag) {
        dir_ = fs::temp_directory_path() / ("pm-scripted-" + tag + "-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~ScriptedGame() {
        runner_.reset();
        fs::remove_all(dir_);
    }

    // The lines of a game script; its "#! store" headers are written as stores (call before start).
    std::vector<std::string> readScript(const fs::path& file) {
        std::ifstream script(file);
        std::vector<std::string> lines;
        for (std::string text; std::getline(script, text);) {
            if (text.rfind("#! store ", 0) == 0) {
                std::string rest = text.substr(9);
                store(rest.substr(0, rest.find(' ')), rest.substr(rest.find(' ') + 1));
            }
            lines.push_back(text);
        }
        return lines;
    }

    // Writes a store before the game starts, as a script's "#! store" header does.
    void store(const std::string& name, const std::string& json) { std::ofstream(dir_ / (name + ".json")) << json; }

    void start() {
        Options options;
        options.headless = true;
        options.dataDir = dir_.string();
        options.logFile = (dir_ / "game.log").string();
        runner_ = std::make_unique<ScriptRunner>(options, nullptr, out_);
    }

    // Runs one runner line; what it printed is in `printed`.
    int line(const std::string& text, std::string& printed) {
        out_.str("");
        std::istringstream in(text);
        int code = runner_->run(in);
        printed = out_.str();
        return code;
    }

    SceneDirector& d() { return runner_->game().director(); }
    HintEngine& hints() { return runner_->game().host().hints(); }
    AppHost& host() { return runner_->game().host(); }
    Inventory& inventory() { return d().inventory(); }

private:
    fs::path dir_;
    std::ostringstream out_;
    std::unique_ptr<ScriptRunner> runner_;
};

}  // namespace pm::test
