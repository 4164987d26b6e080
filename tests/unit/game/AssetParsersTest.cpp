// The game's own data files are outside input too: an edited or damaged layout or solution chain
// is logged and refused, never an exception that ends the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/engine/Layout.h"
#include "game/hints/SolutionChain.h"
#include "tests/fakes/TestPlatform.h"

namespace pm::test {
namespace {

using json = nlohmann::json;

std::string readAsset(const std::string& name) {
    std::ifstream in(std::filesystem::path(PELLIMORE_TEST_ASSETS) / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every leaf and member of `doc`, as JSON pointers.
void pointersOf(const json& doc, const json::json_pointer& at, std::vector<json::json_pointer>& out) {
    out.push_back(at);
    if (doc.is_object()) {
        for (auto it = doc.begin(); it != doc.end(); ++it) pointersOf(*it, at / it.key(), out);
    } else if (doc.is_array()) {
        for (size_t i = 0; i < doc.size(); ++i) pointersOf(doc[i], at / std::to_string(i), out);
    }
}

struct AssetFile {
    const char* name;
    std::function<void(const std::string&)> parse;
};

void PrintTo(const AssetFile& file, std::ostream* out) { *out << file.name; }

class AssetParsers : public ::testing::TestWithParam<AssetFile> {};

// Each value of the file in turn given another type, as a hand edit gone wrong would.
TEST_P(AssetParsers, AValueOfAnotherTypeIsRefusedNotThrown) {
    TestPlatform platform;  // the parsers log what they refuse
    json doc = json::parse(readAsset(GetParam().name));
    std::vector<json::json_pointer> pointers;
    pointersOf(doc, json::json_pointer(), pointers);
    // Every few values, so that each kind of member is hit without parsing the file thousands of times.
    size_t stride = std::max<size_t>(1, pointers.size() / 80);
    const json others[] = {7, "x", json::array(), json::object(), nullptr};
    int tried = 0;
    for (size_t i = 1; i < pointers.size(); i += stride) {
        for (const json& other : others) {
            json edited = doc;
            if (edited[pointers[i]].type() == other.type()) continue;
            edited[pointers[i]] = other;
            EXPECT_NO_THROW(GetParam().parse(edited.dump())) << pointers[i].to_string() << " = " << other.dump();
            ++tried;
        }
    }
    EXPECT_GT(tried, 60);
}

INSTANTIATE_TEST_SUITE_P(
    Files, AssetParsers,
    ::testing::Values(AssetFile{"layout/level05.json",
                                [](const std::string& text) {
                                    LayoutBook book;
                                    book.loadText(text, "level05.json");
                                }},
                      AssetFile{"layout/shell.json",
                                [](const std::string& text) {
                                    LayoutBook book;
                                    book.loadText(text, "shell.json");
                                }},
                      AssetFile{"hints/level05.json",
                                [](const std::string& text) {
                                    SolutionChain chain;
                                    std::string error;
                                    SolutionChain::parse(text, chain, error);
                                }}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

}  // namespace
}  // namespace pm::test
