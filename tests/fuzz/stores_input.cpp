#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "outside_input.h"
#include "platform/System.h"
#include "platform/common/FileStores.h"
#include "platform/common/OutsideJson.h"

namespace pm::fuzz {

namespace {

namespace fs = std::filesystem;

// Store failures are logged, never raised; the fuzzer has no use for the lines.
struct QuietLog : ILogSink {
    void write(const std::string&) override {}
};

// One folder per process, so parallel fuzzing jobs and replays never share a file.
const fs::path& storeDir() {
    static const fs::path dir = fs::temp_directory_path() / ("pm_fuzz_stores_" + std::to_string(::getpid()));
    return dir;
}

bool depthWithin(const nlohmann::json& value, int depth) {
    if (depth > kMaxOutsideJsonDepth) return false;
    if (!value.is_structured()) return true;
    for (const auto& child : value) {
        if (!depthWithin(child, depth + 1)) return false;
    }
    return true;
}

}  // namespace

bool loadStoreInput(std::string_view bytes) {
    // The parser alone: a refusal says why and carries nothing; a value stays within the limit.
    OutsideJsonResult direct = parseOutsideJson(bytes);
    if (direct.outcome == OutsideJsonOutcome::Parsed) {
        if (!direct.why.empty() || !depthWithin(direct.value, 1)) return false;
    } else if (direct.why.empty() || !direct.value.is_null()) {
        return false;
    }

    QuietLog log;
    fs::remove_all(storeDir());
    FileStores stores(storeDir(), log);
    const fs::path file = stores.pathOf("fuzz");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    nlohmann::json loaded = stores.load("fuzz");
    if (!loaded.is_object()) return false;

    bool kept = direct.outcome == OutsideJsonOutcome::Parsed && direct.value.is_object();
    // A refused file is moved out of the way so that the next save cannot be mistaken for it.
    if (fs::exists(file) != kept) return false;
    if (kept && loaded != direct.value) return false;

    if (!stores.save("fuzz", loaded)) return false;
    bool same = stores.load("fuzz") == loaded;
    fs::remove_all(storeDir());
    return same;
}

}  // namespace pm::fuzz
