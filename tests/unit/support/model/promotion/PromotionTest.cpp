/*
 * Drives the promotion strip, its logo loading and the promotion prompt without a network or a
 * screen: HTTP replies, display, dialog and clock are fakes that the test controls. A
 * PromotionWorld installs them and is built before the strip or loader under test. The strip's
 * initialize sends the list request, the reply creates the tiles and their logo requests, and a
 * logo reply goes through the display before it is drawn. Outcomes are read from the strip's
 * position, its DisplayList, the log and the recorded requests. The prompt tests press dialog
 * buttons and advance the clock to reach the forced repeat.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/ads/ManifestUtil_IOS.h"
#include "support/ads/model/AdManifest.h"
#include "support/model/promotion/PromotionConst.h"
#include "support/model/promotion/PromotionUtil_IOS.h"
#include "platform/AlertDialog.h"
#include "tests/fakes/TestPlatform.h"

namespace pm::test {
namespace {

// A 2x2 red PNG.
const char kPngBytes[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02\x08\x02"
    "\x00\x00\x00\xfd\xd4\x9a\x73\x00\x00\x00\x10\x49\x44\x41\x54\x78\x9c\x63\x38\xa1\xa1\x01\x44\x0c\x10\x0a"
    "\x00\x21\x2e\x04\x61\x1e\xe0\x6d\xc2\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
// The length is passed explicitly because the bytes contain zeros, at which the plain C string
// constructor would stop; the minus one leaves out the terminator.
const std::string kPng(kPngBytes, sizeof kPngBytes - 1);

// The same picture declaring itself 5000 pixels wide.
std::string hugePng() {
    std::string bytes = kPng;
    // A PNG header holds the width big-endian in bytes 16 to 19, after the 8-byte signature, the
    // 4-byte chunk length and the 4-byte chunk name. Bytes 16 and 17 are already zero, so 0x13 and
    // 0x88 give 0x1388, which is 5000.
    bytes[18] = '\x13';
    bytes[19] = '\x88';
    return bytes;
}

constexpr const char* kHost = "http://promo.test";

// The library platform with a headless display and a dialog, as the game has them.
struct PromotionWorld {
    TestPlatform platform{true, {{"promotion_host", kHost}, {"manifest_url", "http://config.test/public/project/"}}};
    HeadlessDisplay& display = platform.display;
    AlertDialog& dialog = platform.dialog;

    PromotionWorld() {
        platform.use(&Services::display, display);
        platform.use(&Services::dialog, dialog);
        // LibConsts is global, so the values that the strip and the prompt depend on are set
        // afresh for each world. The positions expected below follow from this 800 by 485 area.
        LibConsts::WIDTH_FLA = 800;
        LibConsts::HEIGHT_FLA = 485;
        LibConsts::APP_NAME_EN = "Pellimore";
        LibConsts::APP_NAME_CN = "逃出佩利摩尔";
        LibConsts::manifest = std::make_shared<AdManifest>();
    }

    RecordingHttp& http() { return platform.http; }
    bool logged(const std::string& text) const { return platform.log.has(text); }
    int loggedCount(const std::string& text) const { return platform.log.count(text); }
    // The index of the request for `url`, which must have been made.
    size_t request(const std::string& url) const {
        for (size_t i = 0; i < platform.http.requests.size(); ++i) {
            if (platform.http.requests[i].url == url) return i;
        }
        // ADD_FAILURE marks the test failed without ending it, since the fatal assertions cannot
        // be used in a function that returns a value. The 0 only gives the caller an index to
        // carry on with.
        ADD_FAILURE() << "no request for " << url;
        return 0;
    }
    static std::string logoOf(const std::string& id) { return std::string(kHost) + "/public/project/logo/" + id + "/72.png"; }
};

// A strip whose list has been served: request 0 is the list.
std::unique_ptr<PromotionUtil_IOS> stripWithList(PromotionWorld& w, const std::string& list) {
    // Logo requests follow the list in the record, so a test with a single app finds its logo at
    // request 1.
    auto strip = std::make_unique<PromotionUtil_IOS>();
    strip->initialize();
    w.http().finish(0, HttpOutcome::Complete, list);
    return strip;
}

const char* kThreeApps = R"({"apps": [
    {"index": 1, "id": "111", "name_en": "Alpha", "name_cn": "甲"},
    {"index": 2, "id": "222", "name_en": "Beta"},
    {"index": 3, "id": "333", "name_en": "Gamma"}], "version": 7})";

// Keeps pictures and drops fills and text, so the count is the number of logos on show. Callers
// sort the positions because drawing order is not part of what they check.
std::vector<Rect> picturesDrawn(const PromotionUtil_IOS& strip) {
    DisplayList list;
    strip.appendTo(list);
    std::vector<Rect> out;
    for (const DrawItem& item : list.items) {
        if (item.kind == DrawItem::Kind::Picture) out.push_back(item.rect);
    }
    return out;
}

// --- The list and the layout of the strip

TEST(PromotionStrip, ListAddressUsesTheHostSettingAndThisAppsId) {
    PromotionWorld w;
    PromotionUtil_IOS strip;
    strip.initialize();
    ASSERT_EQ(w.http().requests.size(), 1u);
    EXPECT_EQ(w.http().requests[0].url,
              std::string(kHost) + "/public/project/android/promotion/" + GameURLs::PLAY_APP_ID + ".json");
    EXPECT_EQ(w.http().requests[0].limits.maxBodyBytes, 256u * 1024);
}

TEST(PromotionStrip, NoPromotionServerSetAsksForNothing) {
    PromotionWorld w;
    Settings::set("promotion_host", "");
    PromotionUtil_IOS strip;
    strip.initialize();
    EXPECT_TRUE(w.http().requests.empty());
    EXPECT_EQ(w.loggedCount("no promotion server is set"), 1);
    EXPECT_FALSE(w.logged("securityErrorHandler"));
    EXPECT_TRUE(strip.appObjList.empty());
}

TEST(PromotionStrip, ThreeAppsAreCentredAndPlacedByIndexWhateverTheArrivalOrder) {
    PromotionWorld w;
    auto strip = stripWithList(w, kThreeApps);
    ASSERT_TRUE(strip->loadJsonComplete);
    ASSERT_EQ(w.http().requests.size(), 4u);
    EXPECT_EQ(w.http().requests[w.request(w.logoOf("222"))].limits.maxBodyBytes, 512u * 1024);
    // Replies arrive as 3, 1, 2, so that placement by arrival would differ from placement by
    // index.
    for (const char* id : {"333", "111", "222"}) w.http().finish(w.request(w.logoOf(id)), HttpOutcome::Complete, kPng);

    strip->show_topCenter();
    EXPECT_EQ(strip->bgWidth(), 210);
    EXPECT_EQ(strip->bgHeight(), 90);
    // Three tiles of 70 give a width of 210, centred at (800 - 210) / 2 = 295. The tiles at 0, 70
    // and 140 within the strip then appear at 295, 365 and 435.
    EXPECT_EQ(strip->x(), 295);
    EXPECT_EQ(strip->y(), 10);
    EXPECT_TRUE(w.logged("show_topCenter 295 10 210 90"));
    EXPECT_TRUE(w.logged("load app logo 3 complete."));
    EXPECT_TRUE(w.logged("onAppItemLogoLoaded 2 Beta 70 0 true"));
    for (const auto& tile : strip->appItemList) EXPECT_EQ(tile->x, (tile->index - 1) * 70.0f) << tile->id;

    std::vector<Rect> logos = picturesDrawn(*strip);
    ASSERT_EQ(logos.size(), 3u);
    std::vector<float> xs;
    for (const Rect& r : logos) {
        xs.push_back(r.x);
        EXPECT_EQ(r.y, 10);
        EXPECT_EQ(r.w, PromotionConst::APP_ITEM_WIDTH);
        EXPECT_EQ(r.h, PromotionConst::APP_ITEM_HEIGHT);
    }
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{295, 365, 435}));
}

TEST(PromotionStrip, BackgroundIsAnEvenTintFiveAboveTheTiles) {
    PromotionWorld w;
    auto strip = stripWithList(w, kThreeApps);
    strip->show_topCenter(40);
    DisplayList list;
    strip->appendTo(list);
    float area = 0, top = 1e9, bottom = -1e9, left = 1e9, right = -1e9;
    for (const DrawItem& item : list.items) {
        ASSERT_EQ(item.kind, DrawItem::Kind::Fill);
        // The low byte of color is its opacity and the upper bits are the colour, so the two
        // checks ask for black at a combined opacity of 0.25, however alpha and color share it.
        EXPECT_FLOAT_EQ(item.alpha * (item.color & 0xFF) / 255.0f, 0.25f);
        EXPECT_EQ(item.color >> 8, 0u);
        area += item.rect.w * item.rect.h;
        top = std::min(top, item.rect.y);
        bottom = std::max(bottom, item.rect.y + item.rect.h);
        left = std::min(left, item.rect.x);
        right = std::max(right, item.rect.x + item.rect.w);
    }
    // The background starts 5 above the strip's y of 40 and is 90 high, so it runs from 35 to 125.
    // Sideways it matches the tiles, from 295 to 295 + 210 = 505.
    EXPECT_EQ(top, 35);
    EXPECT_EQ(bottom, 125);
    EXPECT_EQ(left, 295);
    EXPECT_EQ(right, 505);
    // Rounded corners take a little from the full rectangle; overlapping fills would add to it.
    EXPECT_LT(area, 210.0f * 90);
    // The full rectangle is 18900 and the allowance is four corner squares of 5 by 5, so the total
    // has to lie between 18800 and 18900.
    EXPECT_GT(area, 210.0f * 90 - 4 * 25);
}

TEST(PromotionStrip, ALogoThatFailsLeavesAGapAtItsIndex) {
    PromotionWorld w;
    auto strip = stripWithList(w, kThreeApps);
    w.http().finish(w.request(w.logoOf("111")), HttpOutcome::Complete, kPng);
    w.http().finish(w.request(w.logoOf("222")), HttpOutcome::IoError, "", "Couldn't connect to server");
    w.http().finish(w.request(w.logoOf("333")), HttpOutcome::Complete, kPng);
    strip->show_topCenter();
    EXPECT_TRUE(w.logged("ioErrorHandler: Couldn't connect to server"));
    // The width comes from the number of apps in the list, not from the logos that loaded, so it
    // stays 210 and the place at 365 is left empty.
    EXPECT_EQ(strip->bgWidth(), 210);
    std::vector<Rect> logos = picturesDrawn(*strip);
    ASSERT_EQ(logos.size(), 2u);
    std::vector<float> xs{logos[0].x, logos[1].x};
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{295, 435}));
}

// Each case leaves the strip without apps, whether the transfer failed, the text did not parse or
// it parsed into something without an apps list. The last body is 10 + 2 * 130000 = 260010 bytes,
// under the 262144 limit, so the depth check and not the size has to turn it down.
TEST(PromotionStrip, ListsThatGiveNoStrip) {
    struct Case {
        const char* what;
        HttpOutcome outcome;
        std::string body;
        std::string error;
        const char* logLine;
    };
    const Case cases[] = {
        {"no apps member", HttpOutcome::Complete, R"({"app": []})", "", "updatePromoManifest when load from server"},
        {"not an object", HttpOutcome::Complete, "[1, 2]", "", "updatePromoManifest when load from server"},
        {"malformed", HttpOutcome::Complete, R"({"apps": [{"index": 1)", "", "updatePromoManifest error"},
        {"empty reply", HttpOutcome::Complete, "", "", "updatePromoManifest error"},
        {"oversized", HttpOutcome::IoError, "", "the reply is over 262144 bytes", "ioErrorHandler: the reply is over"},
        {"slow", HttpOutcome::IoError, "", "Operation timed out", "ioErrorHandler: Operation timed out"},
        {"refused scheme", HttpOutcome::SecurityError, "", "scheme refused", "securityErrorHandler: scheme refused"},
        {"nested 130000 deep", HttpOutcome::Complete,
         R"({"apps": )" + std::string(130000, '[') + std::string(130000, ']') + "}", "",
         "ioErrorHandler: the promotion list is nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        PromotionWorld w;
        PromotionUtil_IOS strip;
        strip.initialize();
        w.http().finish(0, c.outcome, c.body, c.error);
        EXPECT_TRUE(w.logged(c.logLine)) << c.what;
        EXPECT_FALSE(strip.loadJsonComplete) << c.what;
        EXPECT_EQ(w.http().requests.size(), 1u) << c.what;
        // Without a list there is nothing to place, so both calls pass without showing the strip
        // or writing the usual log line.
        strip.show_topCenter();
        strip.show_bottomCenter();
        EXPECT_FALSE(strip.isShown()) << c.what;
        EXPECT_FALSE(w.logged("show_topCenter")) << c.what;
        DisplayList list;
        strip.appendTo(list);
        EXPECT_TRUE(list.items.empty()) << c.what;
    }
}

// Tiles keep the order of the list, and one is made for each member, even one that is no object.
// The text "2" becomes 2, 3.9 is cut to 3, numbers become text where text is wanted, and the
// member that is no object gets index 1.
TEST(PromotionStrip, AppObjectMembersAreConverted) {
    PromotionWorld w;
    auto strip = stripWithList(w, R"({"apps": [{"index": "2", "id": 987, "name_en": 5},
                                               {"index": 3.9},
                                               "not an object",
                                               {"index": 1e300, "id": "far"}]})");
    ASSERT_EQ(strip->appItemList.size(), 4u);
    EXPECT_EQ(strip->appItemList[0]->index, 2);
    EXPECT_EQ(strip->appItemList[0]->id, "987");
    EXPECT_EQ(strip->appItemList[0]->appName, "5");
    EXPECT_EQ(strip->appItemList[1]->index, 3);
    EXPECT_EQ(strip->appItemList[1]->id, "");
    EXPECT_EQ(strip->appItemList[2]->index, 1);
    EXPECT_EQ(strip->appItemList[0]->logoUrl, w.logoOf("987"));
    EXPECT_TRUE(w.logged("logoUrl " + w.logoOf("987")));
    // An absurd index places its tile far off the canvas, never at an undefined position.
    w.http().finish(w.request(w.logoOf("far")), HttpOutcome::Complete, kPng);
    strip->show_topCenter();
    EXPECT_GT(strip->appItemList[3]->x, kCanvasWidth);
}

// Only zh-CN takes name_cn; the other languages here, zh-TW among them, take name_en. A missing
// name is not replaced by the one in the other language: the tile keeps an empty name, and then no
// text item is drawn.
TEST(PromotionStrip, NameFollowsTheLanguageOnly) {
    struct Case {
        const char* lang;
        const char* app;
        const char* name;
    };
    const Case cases[] = {
        {"zh-CN", R"({"id": "1", "name_en": "Only English"})", ""},
        {"zh-CN", R"({"id": "1", "name_en": "English", "name_cn": "中文"})", "中文"},
        {"en", R"({"id": "1", "name_cn": "中文"})", ""},
        {"ru", R"({"id": "1", "name_en": "English", "name_cn": "中文"})", "English"},
        {"zh-TW", R"({"id": "1", "name_en": "English", "name_cn": "中文"})", "English"},
    };
    for (const Case& c : cases) {
        PromotionWorld w;
        // Set before the list is served, because the tiles get their names when it arrives.
        w.platform.device.lang = c.lang;
        auto strip = stripWithList(w, std::string(R"({"apps": [)") + c.app + "]}");
        w.http().finish(1, HttpOutcome::Complete, kPng);
        strip->show_topCenter();
        ASSERT_EQ(strip->tilesInStrip().size(), 1u) << c.lang << c.app;
        EXPECT_EQ(strip->tilesInStrip()[0]->appName, c.name) << c.lang << c.app;
        DisplayList list;
        strip->appendTo(list);
        auto text = std::find_if(list.items.begin(), list.items.end(),
                                 [](const DrawItem& i) { return i.kind == DrawItem::Kind::Text; });
        EXPECT_EQ(text != list.items.end(), *c.name != '\0') << c.lang << c.app;
    }
}

// The single app has index 2, so its tile starts (2 - 1) * 70 = 70 into the strip and the text has
// to follow it there. With index 1 the test could not tell this from text placed at the strip's
// own edge.
TEST(PromotionStrip, NameIsWhiteCentredUnderTheLogoAndCutToTheTile) {
    PromotionWorld w;
    auto strip = stripWithList(w, R"({"apps": [{"index": 2, "id": "1", "name_en": "Escape from the Very Long Name Manor"}]})");
    w.http().finish(1, HttpOutcome::Complete, kPng);
    strip->show_topCenter();
    DisplayList list;
    strip->appendTo(list);
    auto text = std::find_if(list.items.begin(), list.items.end(),
                             [](const DrawItem& i) { return i.kind == DrawItem::Kind::Text; });
    ASSERT_NE(text, list.items.end());
    EXPECT_EQ(text->color, 0xFFFFFFFFu);
    EXPECT_EQ(text->align, TextAlign::Center);
    EXPECT_EQ(text->rect.x, strip->x() + 70);
    EXPECT_EQ(text->rect.y, strip->y() + 66);
    EXPECT_EQ(text->rect.w, 67);
    // The limit of 67 applies to the drawn width as the display measures it, not to a number of
    // characters. The cut comes off the end, so the name still begins as it did.
    EXPECT_LE(w.display.measureText(text->source, text->fontSize), 67);
    EXPECT_EQ(text->source.rfind("Escape", 0), 0u);
}

// The 40-byte piece holds the 8-byte signature and the whole 25-byte header chunk of a PNG, so it
// is recognised as one and fails only when decoded. The huge picture is turned down for the size
// it declares.
TEST(PromotionStrip, LogosThatAreRefusedLogTheirReason) {
    struct Case {
        const char* what;
        HttpOutcome outcome;
        std::string body;
        std::string error;
        const char* logLine;
    };
    const Case cases[] = {
        {"not a picture", HttpOutcome::Complete, "<html>not found</html>", "", "ioErrorHandler: the logo is not a PNG"},
        {"malformed", HttpOutcome::Complete, kPng.substr(0, 40), "", "ioErrorHandler: the logo is not a picture this"},
        {"too many pixels", HttpOutcome::Complete, hugePng(), "", "ioErrorHandler: the logo is 5000x2 pixels"},
        {"oversized", HttpOutcome::IoError, "", "the reply is over 524288 bytes", "ioErrorHandler: the reply is over"},
        {"slow", HttpOutcome::IoError, "", "Operation timed out", "ioErrorHandler: Operation timed out"},
        {"refused", HttpOutcome::SecurityError, "", "redirect refused", "securityErrorHandler: redirect refused"},
    };
    for (const Case& c : cases) {
        PromotionWorld w;
        auto strip = stripWithList(w, R"({"apps": [{"index": 1, "id": "7"}]})");
        w.http().finish(1, c.outcome, c.body, c.error);
        strip->show_topCenter();
        EXPECT_TRUE(w.logged(c.logLine)) << c.what;
        EXPECT_FALSE(strip->appItemList[0]->loaded) << c.what;
        EXPECT_TRUE(strip->tilesInStrip().empty()) << c.what;
        EXPECT_TRUE(picturesDrawn(*strip).empty()) << c.what;
        int pw = 0, ph = 0;
        EXPECT_FALSE(w.display.addedPicture(w.logoOf("7"), pw, ph)) << c.what;
        // The strip itself is still there, with its gap.
        EXPECT_TRUE(strip->isShown()) << c.what;
    }
}

// The id becomes part of the logo address, where a slash, question mark, hash or percent sign
// would change the meaning. The accepted ids here use only letters, digits, dots, underscores and
// hyphens. The length limit is 128: that many characters pass and 129 do not.
TEST(PromotionStrip, AnIdThatIsNoPlainAppIdLeavesAGapAndAsksForNoLogo) {
    struct Case {
        std::string id;
        bool plain;
    };
    const Case cases[] = {
        {"913845207", true},
        {"com.example.escape_2-hd", true},
        {std::string(128, 'a'), true},
        {std::string(129, 'a'), false},
        {"", false},
        {"../../admin", false},
        {"a/b", false},
        {"1?x=2", false},
        {"1#x", false},
        {"a b", false},
        {"a%2Fb", false},
        {"1\\n2", false},
        {"\\u00e9t\\u00e9", false},
        {"x@evil.test", false},
    };
    for (const Case& c : cases) {
        PromotionWorld w;
        // The id goes into the list as JSON text; escapes stand for the characters they name.
        auto strip = stripWithList(w, R"({"apps": [{"index": 1, "id": ")" + c.id + R"("}]})");
        const std::string& id = strip->appItemList.at(0)->id;
        EXPECT_EQ(w.http().requests.size(), c.plain ? 2u : 1u) << c.id;
        EXPECT_EQ(w.loggedCount("is not a plain app id"), c.plain ? 0 : 1) << c.id;
        if (c.plain) {
            EXPECT_EQ(w.http().requests.at(1).url, w.logoOf(id)) << c.id;
        }
        strip->show_topCenter();
        EXPECT_TRUE(strip->isShown()) << c.id;
        EXPECT_EQ(strip->bgWidth(), 70) << c.id;
        // Empty for the plain ids too, since their logo request is not answered in this test.
        EXPECT_TRUE(picturesDrawn(*strip).empty()) << c.id;
    }
}

// --- When the strip shows

TEST(PromotionStrip, AShowAskedBeforeTheListArrivesIsCarriedOutWhenItDoes) {
    PromotionWorld w;
    PromotionUtil_IOS strip;
    strip.initialize();
    strip.show_topCenter();
    EXPECT_FALSE(strip.isShown());
    EXPECT_FALSE(w.logged("show_topCenter"));
    w.http().finish(0, HttpOutcome::Complete, kThreeApps);
    EXPECT_TRUE(strip.isShown());
    EXPECT_TRUE(w.logged("show_topCenter 295 10 210 90"));
    // Tiles added later appear in the strip already on the screen.
    uint64_t before = strip.revision();
    w.http().finish(w.request(w.logoOf("111")), HttpOutcome::Complete, kPng);
    EXPECT_NE(strip.revision(), before);
    EXPECT_EQ(picturesDrawn(strip).size(), 1u);
}

// The first call makes the background and places it at 485 - 90 = 395. show_topCenter moves an
// existing background, while a later show_bottomCenter keeps the y it finds, so 50 remains.
TEST(PromotionStrip, BottomSetsItsHeightOnlyWhenItMakesTheBackground) {
    PromotionWorld w;
    auto strip = stripWithList(w, kThreeApps);
    strip->show_bottomCenter();
    EXPECT_EQ(strip->y(), 485 - 90);
    EXPECT_TRUE(w.logged("show_bottomCenter 295 395"));
    strip->show_topCenter(50);
    EXPECT_EQ(strip->y(), 50);
    strip->show_bottomCenter();
    EXPECT_EQ(strip->y(), 50);
    strip->hide();
    EXPECT_TRUE(w.logged("hide"));
    EXPECT_FALSE(strip->isShown());
}

TEST(PromotionStrip, ATapOnALogoOpensItsStorePage) {
    PromotionWorld w;
    auto strip = stripWithList(w, kThreeApps);
    w.http().finish(w.request(w.logoOf("222")), HttpOutcome::Complete, kPng);
    strip->show_topCenter();
    w.platform.system.mark();
    // The gap at index 1 and the name under the logo take no tap.
    EXPECT_FALSE(strip->tapAt({300, 20}));
    EXPECT_FALSE(strip->tapAt({370, 80}));
    EXPECT_TRUE(w.platform.system.openedSinceMark().empty());
    EXPECT_TRUE(strip->hits({370, 20}));
    EXPECT_TRUE(strip->tapAt({370, 20}));
    ASSERT_EQ(w.platform.system.openedSinceMark().size(), 1u);
    EXPECT_NE(w.platform.system.openedSinceMark()[0].find("222"), std::string::npos);
    EXPECT_TRUE(w.logged("onClick 222"));
    strip->hide();
    EXPECT_FALSE(strip->tapAt({370, 20}));
}

// The manifest reply creates the strip and stores it in LibConsts, and the strip then sends its
// own list request. The strip shows once that list has come, and the pointer comparison confirms
// that it is still the same object and not a second one.
TEST(PromotionStrip, TheLoaderCreatesTheStripOnceAndAsksItToShow) {
    PromotionWorld w;
    ManifestUtil_IOS loader;
    loader.initialize("");
    w.http().finish(0, HttpOutcome::Complete, R"({"promotion_enable": true})");
    ASSERT_TRUE(LibConsts::promotion);
    std::shared_ptr<PromotionUtil_IOS> first = LibConsts::promotion;
    size_t list = w.request(PromotionUtil_IOS::listAddress());
    w.http().finish(list, HttpOutcome::Complete, kThreeApps);
    // The splash is gone (there is no root here), so the start-up's request shows the strip.
    EXPECT_TRUE(first->isShown());
    EXPECT_EQ(LibConsts::promotion, first);
}

// --- Pictures from bytes

TEST(LogoPicture, TheHeadlessDisplayDecodesPicturesAndRefusesOtherBytes) {
    HeadlessDisplay display;
    EXPECT_TRUE(display.addPicture("logo", kPng));
    int w = 0, h = 0;
    ASSERT_TRUE(display.addedPicture("logo", w, h));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    // The inputs are no bytes at all, another format's signature and a PNG cut off inside its
    // header. None of them may leave an entry under the name.
    for (const std::string& bytes : {std::string(), std::string("GIF89a not really"), kPng.substr(0, 30)}) {
        EXPECT_FALSE(display.addPicture("other", bytes)) << bytes.size();
    }
    EXPECT_FALSE(display.addedPicture("other", w, h));
}

// A display that decodes in the background, as a browser does: each answer waits until the test gives it.
struct LaterDisplay : HeadlessDisplay {
    std::vector<std::pair<std::string, PictureAdded>> waiting;
    using HeadlessDisplay::addPicture;
    // This override would hide the two-argument overload of the base, which the using declaration
    // above keeps visible. The callback is stored instead of called, so the strip stays between
    // reply and decoding until the test answers.
    void addPicture(const std::string& name, const std::string&, PictureAdded done) override {
        waiting.emplace_back(name, std::move(done));
    }
};

TEST(LogoPicture, ALogoDecodedLaterShowsOnlyOnceTheDisplayHasItAndARefusalLeavesAGap) {
    PromotionWorld w;
    LaterDisplay later;
    w.platform.use(&Services::display, later);
    auto strip = stripWithList(w, kThreeApps);
    for (const char* id : {"111", "222", "333"}) w.http().finish(w.request(w.logoOf(id)), HttpOutcome::Complete, kPng);
    strip->show_topCenter();
    ASSERT_EQ(later.waiting.size(), 3u);
    EXPECT_FALSE(w.logged("load app logo"));
    EXPECT_TRUE(picturesDrawn(*strip).empty());

    later.waiting[0].second(true);
    later.waiting[1].second(false);
    EXPECT_TRUE(w.logged("load app logo 1 complete."));
    EXPECT_TRUE(w.logged("ioErrorHandler: the logo is not a picture this platform can decode: " + w.logoOf("222")));
    EXPECT_EQ(picturesDrawn(*strip).size(), 1u);

    // An answer that comes after the strip is gone reaches nobody.
    auto last = std::move(later.waiting[2].second);
    strip.reset();
    last(true);
    EXPECT_FALSE(w.logged("load app logo 3 complete."));
}

// --- The promotion prompt

struct PromptCase {
    bool onStart;
    bool force;
    bool asksAgain;
};

// Button 0 is No and button 1 is Yes. The repeat is due 500 ms after No, so the clock stops at 499
// to show that it does not come early and then moves the last millisecond.
TEST(PromotionPrompt, NoAsksAgainAfter500msOnlyWhenForcedAtStart) {
    const PromptCase cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const PromptCase& c : cases) {
        PromotionWorld w;
        LibConsts::manifest->is_show_promotion_on_start = c.onStart;
        LibConsts::manifest->is_force_user_promotion = c.force;
        ManifestUtil_IOS loader;
        loader.tryPromotion();
        ASSERT_TRUE(w.dialog.isOpen());
        EXPECT_EQ(w.dialog.title(), "Next Pellimore");
        EXPECT_EQ(w.dialog.message(), "Continue to challenge the second part! <<Pellimore>>");
        EXPECT_EQ(w.dialog.buttons(), (std::vector<std::string>{"No", "Yes"}));
        w.dialog.press(0);
        w.platform.clock.advanceMs(499);
        EXPECT_FALSE(w.dialog.isOpen()) << c.onStart << c.force;
        w.platform.clock.advanceMs(1);
        EXPECT_EQ(w.dialog.isOpen(), c.asksAgain) << c.onStart << c.force;
        EXPECT_TRUE(w.platform.system.openedSinceMark().empty());
    }
}

TEST(PromotionPrompt, YesOpensThePromotedAppAndEndsTheForcedPrompt) {
    PromotionWorld w;
    LibConsts::manifest->is_show_promotion_on_start = true;
    LibConsts::manifest->is_force_user_promotion = true;
    LibConsts::manifest->promotion_app = "air.com.example.promoted";
    ManifestUtil_IOS loader;
    loader.tryPromotion();
    w.dialog.press(0);
    w.platform.clock.advanceMs(500);
    ASSERT_TRUE(w.dialog.isOpen());
    w.dialog.press(1);
    ASSERT_EQ(w.platform.system.openedSinceMark().size(), 1u);
    EXPECT_NE(w.platform.system.openedSinceMark()[0].find("air.com.example.promoted"), std::string::npos);
    w.platform.clock.advanceMs(2000);
    EXPECT_FALSE(w.dialog.isOpen());
    // The two logged calls are the first prompt and its forced repeat. Yes leaves no further
    // repeat waiting, so the count has not grown after 2000 ms more.
    EXPECT_EQ(w.loggedCount("tryPromotion"), 2);
}

TEST(PromotionPrompt, OnlyTheFirstUnforcedCallShowsIt) {
    PromotionWorld w;
    ManifestUtil_IOS loader;
    loader.tryPromotion();
    EXPECT_TRUE(ManifestUtil_IOS::isAlreadyShowPromotion);
    w.dialog.press(0);
    loader.tryPromotion();
    // The already-shown flag is static, so a second loader is held back by the first one's prompt.
    // Calls held back leave no tryPromotion line, hence the count of 1, and passing true gets past
    // the flag.
    ManifestUtil_IOS other;
    other.tryPromotion();
    EXPECT_FALSE(w.dialog.isOpen());
    EXPECT_EQ(w.loggedCount("tryPromotion"), 1);
    loader.tryPromotion(true);
    EXPECT_TRUE(w.dialog.isOpen());
}

TEST(PromotionPrompt, WordsFollowTheLanguage) {
    PromotionWorld w;
    // The language selects both the sentence and the app name inside it, so APP_NAME_CN takes the
    // place of APP_NAME_EN.
    w.platform.device.lang = "zh-CN";
    ManifestUtil_IOS loader;
    loader.tryPromotion();
    EXPECT_EQ(w.dialog.title(), "逃出佩利摩尔\t续集");
    EXPECT_EQ(w.dialog.message(), "来继续挑战第二部吧! <<逃出佩利摩尔>>");
}

TEST(PromotionPrompt, AForcedRepeatAfterTheLoaderIsGoneIsDropped) {
    PromotionWorld w;
    LibConsts::manifest->is_show_promotion_on_start = true;
    LibConsts::manifest->is_force_user_promotion = true;
    auto loader = std::make_unique<ManifestUtil_IOS>();
    loader->tryPromotion();
    w.dialog.press(0);
    // The repeat is already waiting on the clock, which outlives the loader. When it falls due it
    // has to do nothing instead of calling the destroyed object.
    loader.reset();
    w.platform.clock.advanceMs(500);
    EXPECT_FALSE(w.dialog.isOpen());
}

}  // namespace
}  // namespace pm::test
