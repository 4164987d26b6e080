#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "outside_input.h"

namespace {

namespace fs = std::filesystem;

struct Target {
    const char* corpus;
    bool (*check)(std::string_view);
};

// Names the case by its corpus in test output.
void PrintTo(const Target& target, std::ostream* out) { *out << target.corpus; }

class OutsideFuzzReplay : public ::testing::TestWithParam<Target> {};

// Every input a parser's corpus holds, seeds and the fuzzer's findings alike, on every compiler.
TEST_P(OutsideFuzzReplay, EveryCorpusInputIsHandled) {
    const fs::path corpus = fs::path(PELLIMORE_FUZZ_CORPUS) / GetParam().corpus;
    size_t inputs = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        SCOPED_TRACE(entry.path().filename().string());
        bool handled = false;
        EXPECT_NO_THROW(handled = GetParam().check(bytes));
        EXPECT_TRUE(handled);
        ++inputs;
    }
    EXPECT_GE(inputs, 5u) << "the corpus at " << corpus << " looks empty";
}

INSTANTIATE_TEST_SUITE_P(Parsers, OutsideFuzzReplay,
                         ::testing::Values(Target{"stores", &pm::fuzz::loadStoreInput},
                                           Target{"promotion", &pm::fuzz::applyPromotionInput},
                                           Target{"script", &pm::fuzz::splitScriptInput}),
                         [](const auto& info) { return std::string(info.param.corpus); });

}  // namespace
