#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/common/ConsoleLog.h"
#include "platform/common/FileStores.h"
#include "platform/common/Options.h"
#include "platform/common/RecordFile.h"
#include "platform/common/SettingsPlace.h"
#include "tests/fakes/RecordingLog.h"

namespace pm {

namespace fs = std::filesystem;

namespace {

using test::RecordingLog;

fs::path freshDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("pm-places-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Sets an environment variable for one test and puts it back after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

bool parse(std::vector<std::string> words, Options& out, std::string& error) {
    words.insert(words.begin(), "pellimore");
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    return parseOptions(static_cast<int>(argv.size()), argv.data(), out, error);
}

}  // namespace

TEST(WindowOptions, SwitchesAndTheirErrors) {
    struct Row {
        std::vector<std::string> words;
        bool ok;
        Options::Screen screen;
        int w, h;
        bool verbose;
        const char* error;
    };
    const Row rows[] = {
        {{}, true, Options::Screen::Stored, 0, 0, false, ""},
        {{"--fullscreen"}, true, Options::Screen::Full, 0, 0, false, ""},
        {{"--windowed"}, true, Options::Screen::Windowed, 0, 0, false, ""},
        // The last of the two wins, as with other programs' switches.
        {{"--fullscreen", "--windowed"}, true, Options::Screen::Windowed, 0, 0, false, ""},
        {{"--size", "1024x621", "-v"}, true, Options::Screen::Stored, 1024, 621, true, ""},
        {{"--verbose"}, true, Options::Screen::Stored, 0, 0, true, ""},
        {{"--size", "0x300"}, false, Options::Screen::Stored, 0, 0, false, "--size wants WIDTHxHEIGHT, not 0x300"},
        {{"--size", "800x"}, false, Options::Screen::Stored, 0, 0, false, "--size wants WIDTHxHEIGHT"},
        {{"--size"}, false, Options::Screen::Stored, 0, 0, false, "--size needs a value"},
    };
    for (const auto& row : rows) {
        Options o;
        std::string error;
        std::string label = row.words.empty() ? "(none)" : row.words[0];
        ASSERT_EQ(parse(row.words, o, error), row.ok) << label << ": " << error;
        if (!row.ok) {
            EXPECT_NE(error.find(row.error), std::string::npos) << label << ": " << error;
            continue;
        }
        EXPECT_EQ(o.screenMode, row.screen) << label;
        EXPECT_EQ(o.windowWidth, row.w) << label;
        EXPECT_EQ(o.windowHeight, row.h) << label;
        EXPECT_EQ(o.verbose, row.verbose) << label;
    }
    std::string usage = usageText();
    for (const char* word : {"--fullscreen", "--windowed", "--size WxH", "--verbose", "Alt+Enter", "Ctrl+Q"}) {
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    }
}

// The settings folder follows the XDG rules, and only the default data folder uses it.
TEST(SettingsPlace, FolderFollowsXdgAndOnlyTheDefaultDataFolder) {
    ScopedEnv home("HOME", "/home/player");
    struct Row {
        const char* xdg;
        const char* dataDir;
        const char* folder;
    };
    const Row rows[] = {
        {nullptr, "", "/home/player/.config/pellimore"},
        {"/xdg/config", "", "/xdg/config/pellimore"},
        // An empty or relative value counts as unset.
        {"", "", "/home/player/.config/pellimore"},
        {"relative/config", "", "/home/player/.config/pellimore"},
        // A data folder named on the command line keeps the settings in it, touching nothing else.
        {"/xdg/config", "/tmp/run-data", ""},
    };
    for (const auto& row : rows) {
        ScopedEnv xdg("XDG_CONFIG_HOME", row.xdg);
        Options o;
        o.dataDir = row.dataDir;
        EXPECT_EQ(settingsFolder(o), fs::path(row.folder)) << (row.xdg ? row.xdg : "(unset)") << " " << row.dataDir;
    }
    ScopedEnv noHome("HOME", nullptr);
    ScopedEnv noXdg("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(settingsFolder(Options{}), fs::path());
}

TEST(SettingsPlace, AnOldFileIsMovedOnceAndTheStoreReadsItThere) {
    fs::path root = freshDir("move");
    fs::path data = root / "data", config = root / "config" / "pellimore";
    fs::create_directories(data);
    // Bytes as the player's file had them, not as the game would write them again.
    const std::string old = "{\"music\": 3,  \"language\": \"ru\"}\n";
    writeText(data / "pellimore_settings.json", old);

    SettingsMove move = moveOldSettings(data, config, "pellimore_settings");
    EXPECT_EQ(move.outcome, SettingsMove::Outcome::Moved);
    EXPECT_NE(move.text.find((config / "pellimore_settings.json").string()), std::string::npos) << move.text;
    EXPECT_EQ(readAll(config / "pellimore_settings.json"), old);
    EXPECT_FALSE(fs::exists(data / "pellimore_settings.json"));
    // No temporary file is left in either folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(config), fs::directory_iterator()), 1);

    // Once moved there is nothing more to move, and a store kept there reads and writes it there.
    EXPECT_EQ(moveOldSettings(data, config, "pellimore_settings").outcome, SettingsMove::Outcome::NothingToMove);
    RecordingLog log;
    FileStores stores(data, log);
    stores.keepIn("pellimore_settings", config);
    EXPECT_EQ(stores.load("pellimore_settings")["music"], 3);
    ASSERT_TRUE(stores.save("pellimore_settings", {{"music", 5}}));
    EXPECT_EQ(nlohmann::json::parse(readAll(config / "pellimore_settings.json"))["music"], 5);
    ASSERT_TRUE(stores.save("pellimore_lek_so_123s", {{"EscChaName", 2}}));
    EXPECT_TRUE(fs::exists(data / "pellimore_lek_so_123s.json"));
    EXPECT_FALSE(fs::exists(data / "pellimore_settings.json"));
    fs::remove_all(root);
}

// Whatever goes wrong, a whole settings file stays in one place or the other, and the store reads
// the one that holds the player's settings.
TEST(SettingsPlace, NothingIsLostWhenTheMoveCannotBeMade) {
    struct Row {
        const char* label;
        bool newExists;            // the settings folder has its own file already
        bool configBlocked;        // a plain file stands where the settings folder should be
        bool oldIsLink;            // the old "file" is a link
        SettingsMove::Outcome outcome;
        const char* storeReads;    // which file placeSettings leaves the store on: "old" or "new"
    };
    const Row rows[] = {
        {"the new place has its own", true, false, false, SettingsMove::Outcome::LeftBehind, "new"},
        {"the folder cannot be made", false, true, false, SettingsMove::Outcome::Failed, "old"},
        {"the old one is a link", false, false, true, SettingsMove::Outcome::Failed, "old"},
    };
    if (::geteuid() == 0) GTEST_LOG_(INFO) << "running as root";
    for (const auto& row : rows) {
        fs::path root = freshDir("keep");
        fs::path data = root / "data", configHome = root / "config", config = configHome / "pellimore";
        fs::create_directories(data);
        fs::path oldFile = data / "pellimore_settings.json";
        if (row.oldIsLink) {
            writeText(root / "elsewhere.json", "{\"music\": 1}");
            fs::create_symlink(root / "elsewhere.json", oldFile);
        } else {
            writeText(oldFile, "{\"music\": 1}");
        }
        if (row.newExists) {
            fs::create_directories(config);
            writeText(config / "pellimore_settings.json", "{\"music\": 9}");
        }
        if (row.configBlocked) writeText(configHome, "not a folder");

        ScopedEnv xdg("XDG_CONFIG_HOME", configHome.c_str());
        RecordingLog log;
        FileStores stores(data, log);
        Options o;  // the default data folder: the settings belong in the settings folder
        SettingsMove move = placeSettings(stores, o);
        EXPECT_EQ(move.outcome, row.outcome) << row.label << ": " << move.text;
        EXPECT_FALSE(move.text.empty()) << row.label;
        EXPECT_TRUE(fs::exists(fs::symlink_status(oldFile))) << row.label << ": the old file went";
        fs::path reads = std::string(row.storeReads) == "new" ? config / "pellimore_settings.json" : oldFile;
        EXPECT_EQ(stores.pathOf("pellimore_settings"), reads) << row.label;
        fs::remove_all(root);
    }
}

// The console of a plain start: the terminal shows the player's lines alone, the log file every line,
// those written before it was opened included.
TEST(ConsoleLog, TerminalShowsPlayerLinesAndTheFileEverything) {
    fs::path dir = freshDir("console");
    struct Row {
        ConsoleLog::Terminal terminal;
        std::string terminalText;
    };
    const Row rows[] = {
        {ConsoleLog::Terminal::PlayerLines,
         "pellimore: store /d/s.json does not parse; moved aside to /d/s.json.corrupt-1\n"
         "pellimore: your settings moved from A to B\n"},
        {ConsoleLog::Terminal::Everything,
         "Traced Log:\tscene 2 \nError Log:\tstore /d/s.json does not parse; moved aside to /d/s.json.corrupt-1 \n"
         "Traced Log:\tyour settings moved from A to B \n"},
        {ConsoleLog::Terminal::Nothing, ""},
    };
    for (const auto& row : rows) {
        fs::path file = dir / "state" / "pellimore.log";
        fs::remove_all(dir / "state");
        FILE* terminal = std::tmpfile();
        ASSERT_NE(terminal, nullptr);
        {
            ConsoleLog log(row.terminal, terminal);
            log.write("Traced Log:\tscene 2 ");
            std::string why;
            ASSERT_TRUE(log.startAfresh(file, why)) << why;
            log.write("Error Log:\tstore /d/s.json does not parse; moved aside to /d/s.json.corrupt-1 ");
            log.notice("your settings moved from A to B");
        }
        std::fflush(terminal);
        std::rewind(terminal);
        std::string shown;
        char buffer[512];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, terminal)) > 0) shown.append(buffer, n);
        std::fclose(terminal);
        EXPECT_EQ(shown, row.terminalText);
        EXPECT_EQ(readAll(file),
                  "Traced Log:\tscene 2 \nError Log:\tstore /d/s.json does not parse; moved aside to "
                  "/d/s.json.corrupt-1 \nTraced Log:\tyour settings moved from A to B \n");
    }
    fs::remove_all(dir);
}

TEST(ConsoleLog, EachStartBeginsAfreshAndKeepsThePreviousRun) {
    fs::path dir = freshDir("afresh");
    fs::path file = dir / "pellimore.log";
    for (const char* run : {"first", "second", "third"}) {
        FILE* terminal = std::tmpfile();
        ConsoleLog log(ConsoleLog::Terminal::PlayerLines, terminal);
        std::string why;
        ASSERT_TRUE(log.startAfresh(file, why)) << why;
        log.write(std::string("Traced Log:\t") + run + " ");
        std::fclose(terminal);
    }
    EXPECT_EQ(readAll(file), "Traced Log:\tthird \n");
    EXPECT_EQ(readAll(dir / "pellimore.log.old"), "Traced Log:\tsecond \n");
    // The log is never written through a link planted at its name.
    fs::remove(file);
    writeText(dir / "victim", "kept");
    fs::create_symlink(dir / "victim", dir / "pellimore.log");
    fs::remove(dir / "pellimore.log.old");
    {
        ConsoleLog log(ConsoleLog::Terminal::Nothing);
        std::string why;
        ASSERT_TRUE(log.startAfresh(file, why)) << why;
        log.write("Traced Log:\tfourth ");
    }
    EXPECT_EQ(readAll(dir / "victim"), "kept");
    fs::remove_all(dir);
}

// A recording on the default data folder carries the settings from the settings folder, so that
// its replay on one data folder starts with them.
TEST(SettingsPlace, RecordingHeaderTakesTheSettingsFromTheirFolder) {
    fs::path root = freshDir("header");
    fs::path data = root / "data", config = root / "config";
    fs::create_directories(data);
    fs::create_directories(config);
    writeText(data / "pellimore_lek_so_123s.json", "{\"EscChaName\": 4}");
    writeText(config / "pellimore_settings.json", "{\"music\": 2}");
    std::vector<std::string> header =
        recordingHeader(Options{}, "1.0.0", "en", 1600, 970, data, {{"pellimore_settings", config / "pellimore_settings.json"}});
    auto has = [&](const std::string& line) { return std::find(header.begin(), header.end(), line) != header.end(); };
    EXPECT_TRUE(has("#! store pellimore_lek_so_123s {\"EscChaName\": 4}"));
    EXPECT_TRUE(has("#! store pellimore_settings {\"music\": 2}"));
    fs::remove_all(root);
}

}  // namespace pm
