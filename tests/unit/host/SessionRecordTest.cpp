#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/SessionRecorder.h"
#include "platform/Clock.h"
#include "platform/common/RecordFile.h"
#include "programs/headless/ScriptRunner.h"

namespace pm {

namespace {

namespace fs = std::filesystem;

// Plays time lines on a clock as the runner does; false on a line that is neither.
bool playTime(Clock& clock, const std::vector<std::string>& lines) {
    for (const auto& line : lines) {
        if (line == "tick") {
            clock.advanceOneTick();
        } else if (line.rfind("wait ", 0) == 0) {
            clock.advanceMs(std::stoll(line.substr(5)));
        } else {
            return false;
        }
    }
    return true;
}

// The times a script gets to from 0 (some ticks, then whole milliseconds), and every unit around
// the first tick boundaries, where a clock not cut to milliseconds may stand.
std::vector<Clock::Units> startTimes() {
    std::vector<Clock::Units> times;
    for (Clock::Units boundary : {Clock::kTickUnits, 2 * Clock::kTickUnits, 3 * Clock::kTickUnits}) {
        for (Clock::Units off = -Clock::kUnitsPerMs - 2; off <= Clock::kUnitsPerMs + 2; ++off) {
            times.push_back(boundary + off);
        }
    }
    for (int ticks = 0; ticks <= 7; ++ticks) {
        for (int ms : {0, 1, 2, 17, 40, 41, 42, 83, 125, 1000}) {
            Clock clock;
            for (int i = 0; i < ticks; ++i) clock.advanceOneTick();
            clock.advanceMs(ms);
            times.push_back(clock.nowUnits());
        }
    }
    return times;
}

}  // namespace

// From any time, on to any time a session can go on to from there (some ticks and whole
// milliseconds), the lines land on the very unit, with the same ticks run.
TEST(SessionRecord, TimeLinesLandOnTheSameClockUnit) {
    for (Clock::Units from : startTimes()) {
        for (int ticks = 0; ticks <= 5; ++ticks) {
            for (int ms : {0, 1, 7, 41, 42, 100, 5000}) {
                Clock straight, replayed;
                int straightTicks = 0, replayedTicks = 0;
                straight.setTickHandler([&] { ++straightTicks; });
                replayed.setTickHandler([&] { ++replayedTicks; });
                straight.advanceTo(from);
                replayed.advanceTo(from);
                for (int i = 0; i < ticks; ++i) straight.advanceOneTick();
                straight.advanceMs(ms);
                Clock::Units to = straight.nowUnits();
                std::vector<std::string> lines = SessionRecorder::timeLines(from, to);
                ASSERT_TRUE(playTime(replayed, lines)) << from << " -> " << to;
                ASSERT_EQ(replayed.nowUnits(), to) << from << " -> " << to << ": " << testing::PrintToString(lines);
                ASSERT_EQ(replayedTicks, straightTicks) << from << " -> " << to;
            }
        }
    }
}

TEST(SessionRecord, TimeLinesReadAsAPersonWouldWriteThem) {
    struct Case {
        Clock::Units from, to;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {0, 0, {}},
        {0, 5000 * Clock::kUnitsPerMs, {"wait 5000"}},
        {0, Clock::kTickUnits, {"tick"}},
        // 5 s, then three ticks: 5125 ms, which is whole again.
        {0, 123000, {"wait 5125"}},
        {123000, 124000, {"tick"}},
        // Two ticks on, then 10 ms: the second boundary is the one on the target's grid.
        {120000, 122240, {"wait 83", "tick", "wait 10"}},
        // Off the millisecond grid, 5000 ms and 23 units before the boundary: 5001 ms would pass it
        // by one unit and run the tick that the next line runs.
        {977, 121000, {"wait 5000", "tick"}},
        // A session left open for two days and a bit: the runner's waits are at most a day each.
        {0, (2 * 86400000LL + 5) * Clock::kUnitsPerMs, {"wait 86400000", "wait 86400000", "wait 5"}},
        // Off both grids (real time not cut to milliseconds): the nearest millisecond.
        {5, 13, {}},
        {5, 29, {"wait 1"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SessionRecorder::timeLines(c.from, c.to), c.lines) << c.from << " -> " << c.to;
    }
}

TEST(SessionRecord, AFailedLineEndsTheRecordingAndIsReported) {
    std::vector<std::string> written;
    int calls = 0;
    SessionRecorder recorder([&](const std::string& line) {
        ++calls;
        written.push_back(line);
        return written.size() < 3;
    });
    recorder.header({"# one"});
    recorder.input(0, "activate", "");
    recorder.input(24000, "tapat 1 2", "scene 2, on playnupp");
    recorder.input(48000, "key back", "");
    EXPECT_FALSE(recorder.ok());
    EXPECT_EQ(written, (std::vector<std::string>{"# one", "activate", "wait 1000"}));
    EXPECT_EQ(calls, 3);
}

namespace {

// A headless game on a data folder of its own, fed script text; optionally recorded.
class Session {
public:
    explicit Session(const std::string& tag) {
        dir_ = fs::temp_directory_path() / ("pm-record-" + tag + "-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Options options;
        options.headless = true;
        options.dataDir = dir_.string();
        options.logFile = (dir_ / "game.log").string();
        runner_ = std::make_unique<ScriptRunner>(options, nullptr, out_);
    }
    ~Session() {
        runner_.reset();
        fs::remove_all(dir_);
    }

    void record() {
        recorder_ = std::make_unique<SessionRecorder>([this](const std::string& line) {
            lines_.push_back(line);
            return true;
        });
        runner_->recordTo(recorder_.get());
    }

    int play(const std::string& script) {
        std::istringstream in(script);
        return runner_->run(in);
    }
    // What `print state` and `print vars` say now.
    std::string state() {
        out_.str("");
        play("print state\nprint vars\n");
        return out_.str();
    }
    std::string output() const { return out_.str(); }
    void end() { runner_->endRecording(); }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    fs::path dir_;
    std::ostringstream out_;
    std::unique_ptr<ScriptRunner> runner_;
    std::unique_ptr<SessionRecorder> recorder_;
    std::vector<std::string> lines_;
};

std::string joined(const std::vector<std::string>& lines, size_t count) {
    std::string text;
    for (size_t i = 0; i < count && i < lines.size(); ++i) text += lines[i] + "\n";
    return text;
}

// Into level 1 and through its first rooms with taps by name and point, a press that slides off
// its object (no tap), the back key's dialog answered, ticks between inputs and a restart.
const char* const kFirstPart =
    "wait 5000\n"
    "tick 3\n"
    "tap playnupp\n"
    "tick\n"
    "tapat 192 178\n"
    "tap tutClose1\n"
    "wait 333\n"
    "tap zoom2Fr5\n"
    "tick 2\n"
    "pointer down 420 300\n"
    "wait 100\n"
    "pointer up 100 100\n"
    "tap zoom1Fr6\n"
    "tap note1Close\n"
    "key tab\n"
    "key tab\n"
    "key enter\n";
const char* const kSecondPart =
    "key back\n"
    "tick\n"
    "dialog 2\n"
    "tap zoom2Fr6\n"
    "tap sahtpad1\n"
    "tap sahtpad1\n"
    "deactivate\n"
    "wait 2000\n"
    "activate\n"
    "restart\n"
    "wait 5000\n"
    "tap playnupp\n"
    "tick 5\n";

}  // namespace

// One game runs at a time: the services are the process's.
TEST(SessionRecord, ARecordedRunReplaysToTheSameStateAndChecksIt) {
    std::string want, recording;
    std::vector<std::string> originalLines;
    {
        Session original("original");
        original.record();
        ASSERT_EQ(original.play(std::string(kFirstPart) + kSecondPart), 0) << original.output();
        want = original.state();
        original.end();
        recording = joined(original.lines(), original.lines().size());
        originalLines = original.lines();
    }
    ASSERT_NE(recording.find("expect scene"), std::string::npos) << recording;
    ASSERT_NE(recording.find("restart"), std::string::npos) << recording;
    // Enter's tap is part of the key: noted again, the replay would tap twice.
    EXPECT_EQ(std::count(originalLines.begin(), originalLines.end(), "key enter"), 1);
    EXPECT_EQ(std::count_if(originalLines.begin(), originalLines.end(),
                            [](const std::string& l) { return l.rfind("tapat ", 0) == 0; }),
              1)
        << recording;

    Session replay("replay");
    EXPECT_EQ(replay.play(recording), 0) << recording << replay.output();
    EXPECT_EQ(replay.output().find("FAIL"), std::string::npos) << replay.output();
    EXPECT_EQ(replay.state(), want);
}

// Each line is written as its input comes, so what a killed session leaves is a prefix of the
// recording; it replays to the state the session was in at that moment.
TEST(SessionRecord, WhatAKilledSessionLeftReplaysUpToTheKill) {
    std::string atKill, left;
    {
        Session original("killed");
        original.record();
        ASSERT_EQ(original.play(kFirstPart), 0) << original.output();
        atKill = original.state();
        size_t written = original.lines().size();
        original.play(kSecondPart);
        left = joined(original.lines(), written);
    }
    Session replay("prefix");
    EXPECT_EQ(replay.play(left), 0) << replay.output();
    // The clock of the state line stops at the last input, not where the script's time went on.
    std::string got = replay.state();
    EXPECT_EQ(got.substr(0, got.find(", clock")), atKill.substr(0, atKill.find(", clock")));
    EXPECT_EQ(got.substr(got.find('\n')), atKill.substr(atKill.find('\n')));
}

namespace {

class RecordFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("pm-recordfile-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    static std::string read(const fs::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir_;
};

}  // namespace

TEST_F(RecordFileTest, OpensOnlyAPlainFileOfOneNameAndEmptiesIt) {
    std::ofstream(dir_ / "old.script") << "what was there\n";
    std::ofstream(dir_ / "target") << "not ours\n";
    fs::create_symlink(dir_ / "target", dir_ / "link.script");
    fs::create_symlink(dir_ / "missing", dir_ / "dangling.script");
    std::ofstream(dir_ / "linked") << "two names\n";
    fs::create_hard_link(dir_ / "linked", dir_ / "second.script");
    ASSERT_EQ(::mkfifo((dir_ / "pipe.script").c_str(), 0600), 0);
    fs::create_directories(dir_ / "folder.script");

    struct Case {
        const char* name;
        bool opens;
    };
    for (const Case& c : {Case{"new.script", true}, Case{"old.script", true}, Case{"link.script", false},
                          Case{"dangling.script", false}, Case{"second.script", false}, Case{"pipe.script", false},
                          Case{"folder.script", false}, Case{"no/such/folder.script", false}}) {
        RecordFile file;
        std::string why;
        EXPECT_EQ(file.open(dir_ / c.name, why), c.opens) << c.name << ": " << why;
        EXPECT_EQ(why.empty(), c.opens) << c.name;
        if (c.opens) {
            ASSERT_TRUE(file.writeLine("tap playnupp"));
            EXPECT_EQ(read(dir_ / c.name), "tap playnupp\n") << c.name;
        }
    }
    // What a refused name leads to is left as it was, and nothing was made through a dangling link.
    EXPECT_EQ(read(dir_ / "target"), "not ours\n");
    EXPECT_EQ(read(dir_ / "linked"), "two names\n");
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

TEST_F(RecordFileTest, TheHeaderHoldsTheOptionsAndTheStoresAsTheyAre) {
    std::ofstream(dir_ / "pellimore_lek_so_123s.json") << "{\n  \"EscChaName\": 3\n}\n";
    std::ofstream(dir_ / "broken.json") << "{\"launches\": 4";
    std::ofstream(dir_ / "broken_lines.json") << "{\n\"launches\": 4";
    std::ofstream(dir_ / "analytics.jsonl") << "{}\n";
    std::ofstream(dir_ / "pellimore_lek_so_123s.json.corrupt-1") << "{}";
    fs::create_symlink(dir_ / "pellimore_lek_so_123s.json", dir_ / "linked.json");

    Options options;
    options.device = "ipad";
    options.os = "iPhone OS 7.0.4 iPad3,1";
    options.settings["is_debug"] = "true";
    // Each kind of secret the header must withhold, by the word its name holds.
    const std::map<std::string, std::string> secrets = {
        {"flurry_api_key_ios", "K-123"}, {"chartboost_app_signature", "S-456"}, {"token", "T-789"},
        {"client_secret", "C-012"},      {"admin_password", "P-345"},
    };
    for (const auto& [name, value] : secrets) options.settings[name] = value;
    options.ads = "nofill";
    std::vector<std::string> header = recordingHeader(options, "1.0.0", "zh-TW", 2048, 1536, dir_);

    std::vector<std::string> prepared;
    for (const auto& line : header) {
        if (line.rfind("#! ", 0) == 0 || line.rfind("# store", 0) == 0 || line.rfind("# --setting", 0) == 0) {
            prepared.push_back(line);
        }
    }
    EXPECT_EQ(prepared, (std::vector<std::string>{
                            "#! arg --lang", "#! arg zh-TW", "#! arg --device", "#! arg ipad", "#! arg --os",
                            "#! arg iPhone OS 7.0.4 iPad3,1", "#! arg --screen", "#! arg 2048x1536",
                            "#! arg --setting", "#! arg is_debug=true", "#! arg --ads", "#! arg nofill",
                            "# --setting admin_password was given; its value is not recorded.",
                            "# --setting chartboost_app_signature was given; its value is not recorded.",
                            "# --setting client_secret was given; its value is not recorded.",
                            "# --setting flurry_api_key_ios was given; its value is not recorded.",
                            "# --setting token was given; its value is not recorded.",
                            "#! store broken {\"launches\": 4",
                            "#! storex broken_lines {\\x0a\"launches\": 4",
                            "# store linked is not recorded: not a plain file",
                            "#! storex pellimore_lek_so_123s {\\x0a  \"EscChaName\": 3\\x0a}\\x0a",
                        }));
    EXPECT_NE(header.front().find("pellimore 1.0.0"), std::string::npos);
    for (const auto& line : header) {
        for (const auto& [name, value] : secrets) EXPECT_EQ(line.find(value), std::string::npos) << line;
    }
}

}  // namespace pm
