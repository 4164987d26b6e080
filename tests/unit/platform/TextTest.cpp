#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/TextWrap.h"
#include "platform/Utf8.h"

namespace pm {

namespace {

// Measures on a grid: 10 units a character, 20 for a wide one, whatever the size and face.
class GridDisplay : public IDisplay {
public:
    void present(const DisplayList&) override {}
    void preload(const std::vector<std::string>&) override {}
    void setRenderQuality(RenderQuality) override {}
    void addPicture(const std::string&, const std::string&, PictureAdded done) override { done(false); }
    float measureText(const std::string& text, float, bool) override {
        float width = 0;
        for (unsigned char c : text) {
            if ((c & 0xC0) != 0x80) width += c >= 0xE0 ? 20 : 10;
        }
        return width;
    }
    void setFullScreen(bool) override {}
    bool fullScreen() const override { return false; }
};

using Lines = std::vector<std::string>;
using Pieces = std::vector<std::string_view>;

}  // namespace

// Every byte is in exactly one character, so a walk over bad bytes moves on without swallowing the
// good characters after them or reading past the end.
TEST(Utf8, CharactersAndPrefixes) {
    struct Case {
        std::string text;
        Pieces characters;
    };
    const Case cases[] = {
        {"", {}},
        {"aЖ中😀", {"a", "Ж", "中", "😀"}},
        {"\x80z", {"\x80", "z"}},                   // a stray continuation byte
        {"\xFF中", {"\xFF", "中"}},                  // a byte that starts nothing
        {"a\xE4\xB8", {"a", "\xE4\xB8"}},           // cut off at the end
        {"\xF0\x9F\x98", {"\xF0\x9F\x98"}},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8Characters(c.text), c.characters) << c.text;

    const std::string mixed = "aЖ中😀";
    EXPECT_EQ(utf8Prefix(mixed, 0), "");
    EXPECT_EQ(utf8Prefix(mixed, 3), "aЖ中");
    EXPECT_EQ(utf8Prefix(mixed, 9), mixed);
    EXPECT_EQ(utf8Length(mixed, mixed.size()), 0u);
}

TEST(TextWrap, LinesFitTheWidthAndBreakWhereTheScriptAllows) {
    struct Case {
        const char* what;
        std::string text;
        float width;
        bool breakWords;
        Lines lines;
    };
    const Case cases[] = {
        // "one two " would fit exactly: the space a line ends on is not kept.
        {"at spaces", "one two three", 80, false, {"one two", "three"}},
        {"spaces between lines", "one   two", 30, false, {"one", "two"}},
        {"Chinese anywhere", "一二三四五", 80, false, {"一二三四", "五"}},
        {"Chinese beside a word", "go 北京市", 60, false, {"go 北", "京市"}},
        {"line breaks kept", "a\n\nb", 100, false, {"a", "", "b"}},
        {"a long word whole", "abcdefghijk go", 80, false, {"abcdefghijk", "go"}},
        {"a long word broken", "abcdefghijk go", 80, true, {"abcdefgh", "ijk go"}},
        {"an address broken", "http://x.y/", 40, true, {"http", "://x", ".y/"}},
        {"nothing", "", 80, false, {""}},
    };
    GridDisplay display;
    for (const Case& c : cases) {
        EXPECT_EQ(wrapText(c.text, c.width, 20, display, false, c.breakWords), c.lines) << c.what;
    }
    EXPECT_EQ(widestLine({"ab", "一二", "abc"}, 20, display), 40);
}

}  // namespace pm
