/*
 * Runs each regular file of the manifest corpus through applyManifestInput as an ordinary test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "manifest_input.h"

namespace {

namespace fs = std::filesystem;

// Every input the corpus holds, seeds and the fuzzer's findings alike, on every compiler.
TEST(ManifestFuzzReplay, EveryCorpusInputIsHandled) {
    const fs::path corpus = fs::path(PELLIMORE_FUZZ_CORPUS) / "manifest";
    size_t inputs = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        SCOPED_TRACE(entry.path().filename().string());
        // Starting at false makes an input that throws fail the second expectation as well.
        bool handled = false;
        EXPECT_NO_THROW(handled = pm::fuzz::applyManifestInput(bytes));
        EXPECT_TRUE(handled);
        ++inputs;
    }
    // The loop checks nothing in an empty folder, so this minimum keeps such a run from passing.
    EXPECT_GE(inputs, 10u) << "the corpus at " << corpus << " looks empty";
}

}  // namespace
