/*
 * Replays the saved corpus of each outside-input parser as ordinary GoogleTest cases, with no
 * fuzzer needed. Each row of the table at the end pairs a corpus folder with its check function,
 * and the one parameterised test feeds that function the folder's regular files, byte for byte. A
 * check reports a broken rule by returning false.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "manifest_input.h"
#include "outside_input.h"

namespace {

namespace fs = std::filesystem;

struct Target {
    const char* corpus;
    bool (*check)(std::string_view);
    size_t minimumInputs;  // fewer means the corpus went missing
};

// Names the case by its corpus in test output.
void PrintTo(const Target& target, std::ostream* out) { *out << target.corpus; }

class OutsideFuzzReplay : public ::testing::TestWithParam<Target> {};

// Every input a parser's corpus holds, seeds and the fuzzer's findings alike, on every compiler.
TEST_P(OutsideFuzzReplay, EveryCorpusInputIsHandled) {
    const fs::path corpus = fs::path(PELLIMORE_FUZZ_CORPUS) / GetParam().corpus;
    size_t inputs = 0;
    // A folder that does not exist throws here and fails the case; the minimum below catches a
    // folder that is there but holds too little.
    for (const auto& entry : fs::directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        SCOPED_TRACE(entry.path().filename().string());
        // Starts false, so an input whose check throws fails both expectations and the loop still
        // goes on to the next file.
        bool handled = false;
        EXPECT_NO_THROW(handled = GetParam().check(bytes));
        EXPECT_TRUE(handled);
        ++inputs;
    }
    EXPECT_GE(inputs, GetParam().minimumInputs) << "the corpus at " << corpus << " looks empty";
}

// The corpus string is both folder name and test name suffix, so it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Parsers, OutsideFuzzReplay,
                         ::testing::Values(Target{"manifest", &pm::fuzz::applyManifestInput, 10},
                                           Target{"stores", &pm::fuzz::loadStoreInput, 5},
                                           Target{"promotion", &pm::fuzz::applyPromotionInput, 5},
                                           Target{"script", &pm::fuzz::splitScriptInput, 5},
                                           Target{"chain", &pm::fuzz::parseChainInput, 5}),
                         [](const auto& info) { return std::string(info.param.corpus); });

}  // namespace
