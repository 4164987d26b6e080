/*
 * Checks analytics at three levels: calls made by the running headless game, the wrapper that
 * forwards calls to a platform extension, and the desktop extension that turns them into JSON
 * lines. The game tests drive GameFlurry and then reread analytics.jsonl, so they cover the path
 * from call to disk. The wrapper tests use a fake extension and compare names, arguments and
 * answers. The desktop tests call AnalyticsFile directly with a clock they advance themselves. The
 * first and last groups share readLines and so depend on one JSON object per line.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "tests/fakes/GameFixture.h"
#include "support/analytics/GameFlurry.h"
#include "support/analytics/MyFlurry.h"
#include "support/analytics/MyFlurryForAndroid.h"
#include "support/analytics/MyFlurryForIos.h"
#include "support/model/Settings.h"
#include "platform/common/AnalyticsFile.h"
#include "tests/fakes/TestPlatform.h"

namespace pm::test {
namespace {

// Returns one JSON value per line, in written order. A file that cannot be opened gives an empty
// list, so a test can check that nothing was written without looking for the file first. A blank
// or broken line makes parse throw, and the test fails.
std::vector<nlohmann::json> readLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The whole headless game: the desktop's analytics file and the captured console.
class AnalyticsInGame : public GameFixture {
protected:
    std::filesystem::path file() const { return dataDir / "analytics.jsonl"; }
    // Rereads the file on each call, so a test sees what has been written up to that moment. The
    // default keeps a line without an event member from throwing.
    std::vector<nlohmann::json> events(const std::string& name) const {
        std::vector<nlohmann::json> found;
        for (const auto& line : readLines(file())) {
            if (line.value("event", "") == name) found.push_back(line);
        }
        return found;
    }
};

TEST_F(AnalyticsInGame, StartUpStartsTheSessionAndReportsTheScreen) {
    ASSERT_EQ(events("session start").size(), 1u);
    auto started = events("Game started");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]["parameters"], (nlohmann::json{{"width", 1600}, {"height", 970}}));
    auto settings = events("settings");
    // Settings lines repeat as values change and the last one holds the state so far. back() on an
    // empty list is undefined, hence the assertion first.
    ASSERT_FALSE(settings.empty());
    EXPECT_EQ(settings.back()["settings"]["appVersion"], "1.0.0");
    EXPECT_EQ(settings.back()["settings"]["eventLoggingEnabled"], true);
    EXPECT_EQ(settings.back()["settings"]["sessionContinueSeconds"], 100);
}

TEST_F(AnalyticsInGame, TheKeyIsNeverWrittenNorLogged) {
    for (const char* device : {"desktop", "android"}) {
        start(device);
        const std::string key = Settings::get("flurry_api_key_android");
        // The length is asserted first because the searches below prove something only if a whole
        // key was loaded.
        ASSERT_EQ(key.size(), 20u);
        EXPECT_EQ(LibConsts::FLURRY_API_KEY_ANDROID, key);
        GameFlurry::endSession();
        EXPECT_EQ(readAll(file()).find(key), std::string::npos) << device;
        for (const auto& line : run->log().sinceMark()) EXPECT_EQ(line.find(key), std::string::npos) << line;
        EXPECT_EQ(readAll(logFile).find(key), std::string::npos) << device;
    }
}

TEST_F(AnalyticsInGame, ASecondSessionDoesNotInitAgain) {
    // Counted after the fixture's own first session. A second start must add a session line and a
    // Game started line but leave this number as it was.
    size_t settingsLines = events("settings").size();
    GameFlurry::startSession();
    EXPECT_EQ(events("session start").size(), 2u);
    EXPECT_EQ(events("Game started").size(), 2u);
    EXPECT_EQ(events("settings").size(), settingsLines);
}

TEST_F(AnalyticsInGame, ClickEventsCarryTheirNamesAndParameters) {
    GameFlurry::logWhenClickFacebook();
    GameFlurry::logWhenClickTwitter();
    GameFlurry::logWhenClickWeibo();
    GameFlurry::logWhenClickWeixin();
    GameFlurry::logWhenClickRate();
    GameFlurry::logWhenClickRateLater();
    GameFlurry::logWhenClickRateCancel();
    GameFlurry::logWhenClickInstall("Other App");
    GameFlurry::logWhenClickMoreGames("https://example.org/more");
    for (const char* name : {"logWhenClickFacebook", "logWhenClickTwitter", "logWhenClickWeibo",
                             "logWhenClickWeixin", "logWhenClickRate", "logWhenClickRateLater",
                             "logWhenClickRateCancel"}) {
        auto found = events(name);
        ASSERT_EQ(found.size(), 1u) << name;
        EXPECT_EQ(found[0]["parameters"], nlohmann::json::object()) << name;
    }
    EXPECT_EQ(events("logWhenClickInstall")[0]["parameters"], (nlohmann::json{{"app", "Other App"}}));
    EXPECT_EQ(events("logWhenClickMoreGames")[0]["parameters"], (nlohmann::json{{"url", "https://example.org/more"}}));
}

TEST_F(AnalyticsInGame, EndSessionLogsStopsAndReleasesTheExtension) {
    GameFlurry::endSession();
    EXPECT_EQ(events("Flurry stoped").size(), 1u);
    EXPECT_EQ(events("session end").size(), 1u);
    GameFlurry::logWhenClickRate();
    EXPECT_TRUE(events("logWhenClickRate").empty());
}

TEST_F(AnalyticsInGame, TheIosWrapperServesIos) {
    start("iphone");
    // A null implementation would make the cast below fail as well, so this check tells a missing
    // wrapper from the wrong one.
    ASSERT_NE(MyFlurry::getInstance().implementation(), nullptr);
    EXPECT_NE(dynamic_cast<MyFlurryForIos*>(MyFlurry::getInstance().implementation()), nullptr);
    // The fixture's first run, on the desktop, shares the data folder.
    EXPECT_EQ(events("session start").size(), 2u);
    start("android");
    EXPECT_NE(dynamic_cast<MyFlurryForAndroid*>(MyFlurry::getInstance().implementation()), nullptr);
}

// The wrappers forward each operation by name with the same arguments.
class AnalyticsWrapper : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration comes before initialize, which looks for the extension; in the other order
        // flurry would have none and no call would be recorded.
        platform.use(&Services::analytics, extension);
        flurry.initialize();
    }

    TestPlatform platform{false};
    FakeExtension& extension = platform.analytics;
    MyFlurryForAndroid flurry;
};

TEST_F(AnalyticsWrapper, EveryOperationGoesOutUnderItsName) {
    using P = Iflurry::Parameters;
    struct Case {
        std::function<void()> run;
        std::string name;
        std::vector<nlohmann::json> args;
    };
    // Getter and setter pairs such as sessionContinueSeconds share one operation name. The
    // arguments tell them apart: an empty list for a read, one value for a write.
    const std::vector<Case> cases = {
        {[&] { flurry.isSupported(); }, "isSupported", {}},
        {[&] { flurry.setAppVersion("1.0.0"); }, "setAppVersion", {"1.0.0"}},
        {[&] { flurry.flurryAgentVersion(); }, "flurryAgentVersion", {}},
        {[&] { flurry.sessionContinueSeconds(); }, "sessionContinueSeconds", {}},
        {[&] { flurry.setSessionContinueSeconds(100); }, "sessionContinueSeconds", {100}},
        {[&] { flurry.secureTransportEnabled(); }, "secureTransportEnabled", {}},
        {[&] { flurry.setSecureTransportEnabled(true); }, "secureTransportEnabled", {true}},
        {[&] { flurry.startSession("KEY"); }, "startSession", {"KEY"}},
        {[&] { flurry.endSession(); }, "endSession", {}},
        {[&] { flurry.logEvent("e"); }, "logEvent", {"e"}},
        {[&] { flurry.logEvent("e", P{{"a", 1}}); }, "logEvent", {"e", {{"a", 1}}}},
        {[&] { flurry.logError("id", "message"); }, "logError", {"id", "message"}},
        {[&] { flurry.startTimedEvent("t", P{{"b", "x"}}); }, "startTimedEvent", {"t", {{"b", "x"}}}},
        {[&] { flurry.endTimedEvent("t"); }, "endTimedEvent", {"t"}},
        {[&] { flurry.setUserId("u"); }, "setUserId", {"u"}},
        {[&] { flurry.setUserAge(33); }, "setUserAge", {33}},
        {[&] { flurry.setUserGender("f"); }, "setUserGender", {"f"}},
        {[&] { flurry.setLocation(1.5, 2, 3, 4); }, "setLocation", {1.5, 2.0, 3.0, 4.0}},
        {[&] { flurry.eventLoggingEnabled(); }, "eventLoggingEnabled", {}},
        {[&] { flurry.setEventLoggingEnabled(false); }, "eventLoggingEnabled", {false}},
    };
    for (const Case& c : cases) {
        extension.calls.clear();
        c.run();
        ASSERT_EQ(extension.calls.size(), 1u) << c.name;
        EXPECT_EQ(extension.calls[0].name, c.name);
        EXPECT_EQ(nlohmann::json(extension.calls[0].args), nlohmann::json(c.args)) << c.name;
    }
}

// The same answer is tried against several return types. Text read as a bool gives false and as an
// int 0, and true read as text gives an empty string. A number too large for an int is clamped, so
// 1e20 comes back as 2147483647, the largest 32-bit int.
TEST_F(AnalyticsWrapper, AnswersComeBackAndWrongTypesReadAsNothing) {
    extension.answerAll("agent 7");
    EXPECT_EQ(flurry.flurryAgentVersion(), "agent 7");
    EXPECT_FALSE(flurry.isSupported());
    EXPECT_EQ(flurry.sessionContinueSeconds(), 0);
    extension.answerAll(1e20);
    EXPECT_EQ(flurry.sessionContinueSeconds(), 2147483647);
    extension.answerAll(true);
    EXPECT_TRUE(flurry.isSupported());
    EXPECT_EQ(flurry.flurryAgentVersion(), "");
}

TEST_F(AnalyticsWrapper, DisposeReleasesTheExtension) {
    flurry.dispose();
    EXPECT_TRUE(extension.disposed);
    extension.calls.clear();
    flurry.logEvent("after");
    EXPECT_TRUE(extension.calls.empty());
}

// The arrow reaches the operations, the dot MyFlurry itself. Operations must do nothing and give
// neutral answers both before initialize and after it has found no extension.
TEST(AnalyticsWithoutExtension, EveryOperationDoesNothing) {
    TestPlatform platform{false};
    MyFlurry& flurry = MyFlurry::getInstance();
    EXPECT_FALSE(flurry->isSupported());
    flurry->logEvent("before initialize");
    flurry.initialize();
    EXPECT_FALSE(flurry->isSupported());
    EXPECT_EQ(flurry->flurryAgentVersion(), "");
    flurry->startSession("KEY");
    flurry.dispose();
    EXPECT_TRUE(platform.log.has("no analytics extension"));
    // MyFlurry is one shared instance, so it is reset to keep this test's state out of later tests
    // in the same process.
    MyFlurry::resetInstance();
}

// The desktop extension on a file of its own.
class DesktopAnalyticsFile : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::vector<nlohmann::json> lines() const { return readLines(dir / "analytics.jsonl"); }

    // The process id and the test name together keep parallel runs and neighbouring tests in
    // separate folders.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("pm-analytics-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Members are initialised in declaration order, so the folder is created here before file is
    // built, and clock and log exist before they are handed to it.
    bool made = std::filesystem::create_directories(dir);
    Clock clock;
    RecordingLog log;
    AnalyticsFile file{dir / "analytics.jsonl", clock, log};
};

// The test moves the clock itself: 250 and then 50 more give the stamps 250 and 300. The start and
// end of a timed event are two separate lines, and an error is an ordinary line with the event
// name error.
TEST_F(DesktopAnalyticsFile, EventsAreLinesStampedWithTheAppClock) {
    clock.advanceMs(250);
    file.call("logEvent", {"opened", {{"n", 2}}});
    file.call("startTimedEvent", {"level"});
    clock.advanceMs(50);
    file.call("endTimedEvent", {"level", {{"won", true}}});
    file.call("logError", {"E1", "broken"});
    auto all = lines();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], (nlohmann::json{{"time_ms", 250}, {"event", "opened"}, {"parameters", {{"n", 2}}}}));
    EXPECT_EQ(all[1]["timed"], "start");
    EXPECT_EQ(all[1]["parameters"], nlohmann::json::object());
    EXPECT_EQ(all[2]["time_ms"], 300);
    EXPECT_EQ(all[2]["timed"], "end");
    EXPECT_EQ(all[3], (nlohmann::json{{"time_ms", 300}, {"event", "error"},
                                      {"parameters", {{"id", "E1"}, {"message", "broken"}}}}));
}

TEST_F(DesktopAnalyticsFile, SessionLinesLeaveTheKeyOut) {
    file.call("startSession", {"SECRETKEY0123456789A"});
    file.call("endSession", {});
    auto all = lines();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]["event"], "session start");
    EXPECT_EQ(all[1]["event"], "session end");
    EXPECT_EQ(readAll(dir / "analytics.jsonl").find("SECRETKEY"), std::string::npos);
    EXPECT_FALSE(log.has("SECRETKEY"));
}

// Each line is a snapshot of the settings made so far, not just the value that changed. Five calls
// give four lines because the repeated setAppVersion changes nothing, and the last line holds all
// four values.
TEST_F(DesktopAnalyticsFile, SettingsAreWrittenOncePerChange) {
    file.call("setAppVersion", {"1.0.0"});
    file.call("setAppVersion", {"1.0.0"});
    file.call("setUserAge", {30});
    file.call("setLocation", {1, 2, 3, 4});
    file.call("sessionContinueSeconds", {100});
    auto all = lines();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all.back()["settings"],
              (nlohmann::json{{"appVersion", "1.0.0"}, {"userAge", 30}, {"location", {1, 2, 3, 4}},
                              {"sessionContinueSeconds", 100}}));
    EXPECT_EQ(file.call("sessionContinueSeconds", {}), 100);
}

TEST_F(DesktopAnalyticsFile, AnswersItsReadOnlyValues) {
    EXPECT_EQ(file.call("isSupported", {}), true);
    EXPECT_EQ(file.call("flurryAgentVersion", {}), "desktop-file 1");
    EXPECT_TRUE(lines().empty());
}

// Settings lines are still written while events are off: switching off, switching on and shown
// make three lines and hidden leaves none, so shown is at index 2.
TEST_F(DesktopAnalyticsFile, EventLoggingOffRecordsNoEvents) {
    file.call("eventLoggingEnabled", {false});
    file.call("logEvent", {"hidden"});
    file.call("eventLoggingEnabled", {true});
    file.call("logEvent", {"shown"});
    auto all = lines();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2]["event"], "shown");
}

// Arguments that are missing or of the wrong type fall back instead of throwing, so the three
// calls to known operations give three lines, and the number 42 as an event name reads as an empty
// name. The unknown operation leaves only a log entry.
TEST_F(DesktopAnalyticsFile, BadArgumentsAndUnknownNamesDoNotStopIt) {
    file.call("logEvent", {});
    file.call("logEvent", {42, "not parameters"});
    file.call("logError", {nullptr});
    file.call("noSuchOperation", {1});
    auto all = lines();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1]["event"], "");
    EXPECT_TRUE(log.has("unknown operation noSuchOperation"));
}

TEST_F(DesktopAnalyticsFile, AfterDisposeNothingIsWritten) {
    file.dispose();
    file.call("logEvent", {"late"});
    EXPECT_EQ(file.call("isSupported", {}), nullptr);
    EXPECT_TRUE(lines().empty());
}

TEST(DesktopAnalyticsFileUnwritable, EachFailedWriteLogsOneLineAndGoesOn) {
    Clock clock;
    RecordingLog log;
    AnalyticsFile file{"/nonexistent-pm-folder/analytics.jsonl", clock, log};
    file.call("logEvent", {"one"});
    file.call("logEvent", {"two"});
    // Two failed writes give two log lines: the first failure neither throws nor turns later
    // logging off.
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_TRUE(log.has("could not write"));
    EXPECT_EQ(file.call("isSupported", {}), true);
}

}  // namespace
}  // namespace pm::test
