/*
 * Runs a table of texts through parseOutsideJson and checks that outcome, reason and value agree.
 * A parsed text has no reason and the value nlohmann's own parser gives; a refused one has a
 * reason and a null value.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/common/OutsideJson.h"

namespace pm {

namespace {

// Depth 2 gives [[]], so the empty innermost array counts as a level too.
std::string arrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

}  // namespace

TEST(OutsideJson, ParsesUpToTheDepthLimitAndSaysWhyItRefuses) {
    struct Row {
        const char* label;
        std::string text;
        OutsideJsonOutcome outcome;
    };
    const Row rows[] = {
        {"flat object", "{\"a\": [1, {\"b\": 2}]}", OutsideJsonOutcome::Parsed},
        {"at the limit", arrays(kMaxOutsideJsonDepth), OutsideJsonOutcome::Parsed},
        {"one over", arrays(kMaxOutsideJsonDepth + 1), OutsideJsonOutcome::TooDeep},
        {"objects over", std::string(200, ' ') + [] {
             // A hundred nested objects behind 200 blanks: braces must count towards the depth
             // just as brackets do.
             std::string t;
             for (int i = 0; i < 100; ++i) t += "{\"k\":";
             return t + "1" + std::string(100, '}');
         }(), OutsideJsonOutcome::TooDeep},
        // Far past what a recursive parser's stack would survive.
        {"130000 deep", arrays(130000), OutsideJsonOutcome::TooDeep},
        {"truncated", "{\"a\": ", OutsideJsonOutcome::NotJson},
        {"empty", "", OutsideJsonOutcome::NotJson},
        {"trailing text", "{} x", OutsideJsonOutcome::NotJson},
        {"NUL byte", std::string("{}\0", 3), OutsideJsonOutcome::NotJson},
    };
    for (const Row& row : rows) {
        OutsideJsonResult result = parseOutsideJson(row.text);
        EXPECT_EQ(result.outcome, row.outcome) << row.label;
        EXPECT_EQ(result.why.empty(), row.outcome == OutsideJsonOutcome::Parsed) << row.label << ": " << result.why;
        if (row.outcome == OutsideJsonOutcome::Parsed) {
            EXPECT_EQ(result.value, nlohmann::json::parse(row.text)) << row.label;
        } else {
            EXPECT_TRUE(result.value.is_null()) << row.label;
        }
    }
    // The number is spelled out here, so the message is tied to 64 levels and not to the constant.
    EXPECT_EQ(parseOutsideJson(arrays(kMaxOutsideJsonDepth + 1)).why, "nested deeper than 64 levels");
}

}  // namespace pm
