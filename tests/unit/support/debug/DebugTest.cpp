/*
 * Tests the debug log: how a line is built, which outputs receive it, and how errors are reported.
 * A trace can go to the text kept in Debug::log and its mirrored field, or to the console, each
 * with its own switch; an error runs the handler and may then send the kept text over HTTP.
 * Switches, text and handler are static members of Debug, so the tests set them directly and count
 * on starting from the defaults.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

#include "tests/fakes/TestPlatform.h"
#include "support/ads/model/AdManifest.h"
#include "support/ads/model/AdManifestFields.h"
#include "support/debug/Debug.h"

namespace pm::test {
namespace {

class DebugLog : public ::testing::Test {
protected:
    TestPlatform platform;
};

// Checks all three outputs, because each has its own condition: console, kept text and HTTP.
TEST_F(DebugLog, EverythingOffWritesNothingAnywhere) {
    Debug::trace("net", "a", 1);
    Debug::traceAll("b");
    EXPECT_TRUE(platform.log.lines.empty());
    EXPECT_TRUE(Debug::log.empty());
    EXPECT_TRUE(platform.http.requests.empty());
}

// enabledLog fills the kept text and the field but not the console, which has its own switch. The
// channel header is followed directly by the first value, and traceAll writes no header.
TEST_F(DebugLog, LineIsHeaderThenValuesJoinedWithCommas) {
    std::string field;
    Debug::enabledLog = true;
    Debug::debugTextField = &field;
    Debug::trace("net", "a", 1, true);
    Debug::traceAll("b", 2.5);
    EXPECT_EQ(Debug::log, "[net]a,1,true\nb,2.5\n");
    EXPECT_EQ(field, Debug::log);
    EXPECT_TRUE(platform.log.lines.empty());

    Debug::log.clear();
    Debug::showTime = true;
    // 3723004 ms is 3600000 + 120000 + 3000 + 4, that is 1 h, 2 min, 3 s and 4 ms, printed without
    // leading zeros.
    platform.clock.advanceMs(3723004);
    Debug::trace("REF", "x");
    EXPECT_EQ(Debug::log, "[1:2:3:4][REF]x\n");
}

// An empty channel list lets everything through. With {"net"} set, "ads" is held back, but a trace
// without a channel still prints.
TEST_F(DebugLog, ConsoleNeedsDebugAndAPassingChannel) {
    struct Case {
        std::vector<std::string> channels;
        std::string channel;
        bool printed;
    };
    const Case cases[] = {
        {{}, "net", true}, {{"net"}, "net", true}, {{"net"}, "ads", false}, {{"net"}, "", true},
    };
    Debug::DEBUG = true;
    for (const Case& c : cases) {
        platform.log.lines.clear();
        Debug::channels = c.channels;
        Debug::trace(c.channel, "v");
        EXPECT_EQ(platform.log.lines.size(), c.printed ? 1u : 0u) << c.channel;
    }
}

TEST_F(DebugLog, ErrorRunsTheHandlerThenSendsAndEmptiesTheLog) {
    // The default handler throws; an empty message is not treated as an error at all.
    EXPECT_THROW(Debug::error("boom"), std::runtime_error);
    EXPECT_NO_THROW(Debug::error(""));

    std::vector<std::string> seen;
    Debug::errorHandler = [&](const std::string& m) { seen.push_back(m); };
    Debug::error("first");
    // No address is set yet, so the first error only reaches the handler.
    EXPECT_TRUE(platform.http.requests.empty());

    Debug::enabledLog = true;
    // Leaves "a b" and a line end in the kept text; escaped for the query these become a%20b%0A.
    // The text is emptied once sent, so the next error does not repeat it.
    Debug::traceAll("a b");
    Debug::logUrl = "http://127.0.0.1:8080/log";
    Debug::error("second");
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
    ASSERT_EQ(platform.http.requests.size(), 1u);
    EXPECT_EQ(platform.http.requests[0].url, "http://127.0.0.1:8080/log?log=a%20b%0A");
    EXPECT_TRUE(Debug::log.empty());

    Debug::reset();
    EXPECT_FALSE(Debug::enabledLog);
    EXPECT_TRUE(Debug::logUrl.empty());
    // The throw shows that reset() also brought back the default handler in place of the recording
    // one.
    EXPECT_THROW(Debug::error("again"), std::runtime_error);
}

TEST_F(DebugLog, ObjectValuesNameTheClassThenEachProperty) {
    AdManifest record;
    record.app_id = "a1";
    record.ad_banner_ration_admob = 3;
    // Holds the address of record, not a copy, so record must outlive it.
    Value described(Described{&describeAdManifest(), &record, nullptr});
    EXPECT_EQ(Debug::getObjectValues(described, {"app_id", "ad_banner_ration_admob", "nope"}),
              "AdManifest app_id=a1 ad_banner_ration_admob=3 nope=undefined");
    // With no names given, all properties are listed; ordered_json keeps them in the order of the
    // source text.
    EXPECT_EQ(Debug::getObjectValues(Value(nlohmann::ordered_json::parse(R"({"a": 1, "b": "x"})"))), "Object a=1 b=x");
    // rfind from position 0 tests whether the text starts with this, so the order of the
    // description decides which property comes first.
    EXPECT_EQ(Debug::getObjectValues(described).rfind("AdManifest manifest_url=", 0), 0u);

    Debug::enabledLog = true;
    Debug::traceObject("ads", described, {"app_id"});
    EXPECT_EQ(Debug::log, "[ads][AdManifest app_id=a1]\n");
}

// An empty Value and a JSON null pass for any type. The number 4 is neither text nor list, so one
// error is reported, with the type names joined in the order given.
TEST_F(DebugLog, RestrictionReportsAValueOfNoneOfTheTypes) {
    std::vector<std::string> errors;
    Debug::errorHandler = [&](const std::string& message) { errors.push_back(message); };
    const ClassDescription* text = ClassRegistry::builtin("String");
    const ClassDescription* list = ClassRegistry::builtin("Array");
    Debug::restriction(Value(nlohmann::ordered_json("x")), {text, list});
    Debug::restriction(Value(), {text});
    Debug::restriction(Value(nlohmann::ordered_json(nullptr)), {text});
    EXPECT_TRUE(errors.empty());
    Debug::restriction(Value(nlohmann::ordered_json(4)), {text, list});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "类型必须限定为[String,Array]中的一个");

    // The default handler raises it.
    Debug::errorHandler = Debug::defaultErrorHandler;
    EXPECT_THROW(Debug::restriction(Value(nlohmann::ordered_json(true)), {text}), std::runtime_error);
}

}  // namespace
}  // namespace pm::test
