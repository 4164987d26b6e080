#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "platform/common/NumberText.h"
#include "platform/common/OfflineHttp.h"

namespace pm {

namespace {

std::string toChars(float v) {
    char text[64];
    auto end = std::to_chars(text, text + sizeof text, v);
    return std::string(text, end.ptr);
}

}  // namespace

// The wasm build writes floats without to_chars: the text must be what to_chars gives, so that a
// recording reads the same from either build.
TEST(NumberText, ShortestFloatTextIsWhatToCharsWrites) {
    const float cases[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 412.5f, 123.456f, 799.999f, 484.5f, 1e-4f, 1.5e-5f,
                           0.001f, 100000.0f, 123456.0f, 1e6f, 1e7f, 16777216.0f, 3.4028235e38f,
                           std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(),
                           1.0f / 3.0f, 2.0f / 3.0f, 0.1f, 0.2f, 0.3f};
    for (float v : cases) EXPECT_EQ(shortestFloatText(v), toChars(v)) << toChars(v);

    // Canvas points as the letterbox gives them, and floats of every magnitude.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> canvas(-50.0f, 1650.0f);
    for (int i = 0; i < 20000; ++i) {
        float v = canvas(random);
        ASSERT_EQ(shortestFloatText(v), toChars(v));
    }
    for (int i = 0; i < 20000; ++i) {
        uint32_t bits = random();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) continue;
        ASSERT_EQ(shortestFloatText(v), toChars(v));
    }
}

// Without a way to fetch, every download fails later, from pump, and one started from a callback
// waits for the next pump.
TEST(OfflineHttp, EveryDownloadFailsOnTheNextPump) {
    OfflineHttp http;
    int failures = 0;
    http.get("http://127.0.0.1/a", {}, [&](const HttpResult& r) {
        EXPECT_EQ(r.outcome, HttpOutcome::IoError);
        EXPECT_FALSE(r.error.empty());
        ++failures;
        http.get("http://127.0.0.1/b", {}, [&](const HttpResult&) { ++failures; });
    });
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(http.pending(), 1u);
    http.pump();
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(http.pending(), 1u);
    http.pump();
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(http.pending(), 0u);
}

}  // namespace pm
