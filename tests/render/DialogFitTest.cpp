/*
 * Lays out the game's dialogs and its share panel with the real font and checks that no text
 * overflows its box or leaves its panel. The suite opens one hidden window for its tests, and an
 * SdlDisplay on it does the measuring. Each language gets a HeadlessRun and a data folder of its
 * own; a dialog is opened in that run, appended to a fresh DisplayList, and the list goes to
 * expectFitted with the panel's rectangle. The game itself runs headless, so the display serves
 * only for layout and measuring.
 */
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "game/engine/SceneDirector.h"
#include "support/ads/ManifestUtil_IOS.h"
#include "support/ads/model/AdManifest.h"
#include "support/analytics/MyStatistics.h"
#include "support/model/LibConsts.h"
#include "support/utils/NativeUtil.h"
#include "support/utils/RateUtil.h"
#include "support/utils/ShareUtil.h"
#include "platform/common/FileAssets.h"
#include "programs/headless/HeadlessRun.h"
#include "programs/window/SdlDisplay.h"

namespace pm {

namespace {

struct NullLog : ILogSink {
    void write(const std::string&) override {}
};

// Touching edges count as inside, and the slack absorbs float rounding: against a right edge at
// 300, an inner edge at 300.005 passes and one at 300.02 fails.
bool inside(Rect inner, Rect outer) {
    constexpr float kSlack = 0.01f;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.x + inner.w <= outer.x + outer.w + kSlack &&
           inner.y + inner.h <= outer.y + outer.h + kSlack;
}

// The window's display on a hidden window of the canvas's size: it measures with the real font.
class RealFont : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The final 0 keeps a driver already set in the environment; otherwise the offscreen
        // driver lets the test run without a screen.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        window = SDL_CreateWindow("fit", 0, 0, static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight),
                                  SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
    }
    static void TearDownTestSuite() {
        // A failed assertion in the set-up returns early and leaves the window null, yet this
        // still runs.
        if (window) SDL_DestroyWindow(window);
        TTF_Quit();
        SDL_Quit();
    }

    // Every text the layer drew lies in the box it was given, measured in its own face, and every
    // box inside `card` (the panel) and the canvas.
    void expectFitted(const DisplayList& list, Rect card, SdlDisplay& display, const std::string& what) {
        int texts = 0;
        for (const DrawItem& item : list.items) {
            if (item.kind != DrawItem::Kind::Text) continue;
            ++texts;
            // Bold is passed on because the bold face has widths of its own; measuring the regular
            // one could miss an overflow.
            float width = display.measureText(item.source, item.fontSize, item.bold);
            // Half a pixel is allowed for rounding: in a box 100 wide, a text of 100.4 passes and
            // one of 100.6 fails.
            EXPECT_LE(width, item.rect.w + 0.5f) << what << ": \"" << item.source << "\" at " << item.fontSize;
            EXPECT_TRUE(inside(item.rect, card)) << what << ": \"" << item.source << "\" leaves the panel";
            EXPECT_GE(item.fontSize, 11.0f) << what << ": \"" << item.source << "\" too small to read";
        }
        // The loop checks nothing in a list without texts, so at least three are demanded before
        // the layout counts as fitted.
        EXPECT_GT(texts, 2) << what;
        EXPECT_TRUE(inside(card, {0, 0, kCanvasWidth, kCanvasHeight})) << what;
    }

    static inline SDL_Window* window = nullptr;
};

// The card of an alert: the third fill, after the backdrop and the rim.
Rect alertCard(const DisplayList& list) {
    int fills = 0;
    for (const DrawItem& item : list.items) {
        // The count goes up only for fills, since && stops at other kinds: in the order Fill,
        // Text, Fill, Fill the fourth item is the card.
        if (item.kind == DrawItem::Kind::Fill && ++fills == 3) return item.rect;
    }
    // With fewer than three fills the empty rectangle makes the texts fail the panel check, so a
    // changed drawing order shows up as a failure.
    return {};
}

}  // namespace

// Every dialog of the game, in each of the five languages, laid out as the window lays it out.
TEST_F(RealFont, EveryDialogFitsItsPanelInEveryLanguage) {
    FileAssets assets{PELLIMORE_TEST_ASSETS};
    NullLog log;
    SdlDisplay display(window, assets, log);
    // The openers ignore their argument and reach the game through static functions and shared
    // objects, so a HeadlessRun must be alive when they are called.
    const std::pair<const char*, std::function<void(HeadlessRun&)>> dialogs[] = {
        {"quit", [](HeadlessRun&) { NativeUtil::exitGame(); }},
        {"rate prompt", [](HeadlessRun&) { RateUtil::show(); }},
        {"sequel", [](HeadlessRun&) { ShareUtil::getInstance().trySequel(); }},
        {"promotion", [](HeadlessRun&) { ManifestUtil_IOS().tryPromotion(true); }},
        {"rate for walkthrough",
         [](HeadlessRun&) {
             // Nothing here sets these two values back, so the dialogs further down the table open
             // with them in the same run.
             LibConsts::manifest->is_enable_illegal_rate = true;
             LibConsts::statistics->setIsRated(false);
             ShareUtil::getInstance().walkthrough();
         }},
        {"share for reward", [](HeadlessRun&) { ShareUtil::getInstance().shareToGetReward(); }},
        {"share only", [](HeadlessRun&) { ShareUtil::getInstance().share_only(); }},
        {"ask for help", [](HeadlessRun&) { ShareUtil::getInstance().askForHelp(); }},
    };
    for (const char* language : {"en", "zh-CN", "zh-TW", "ru", "it"}) {
        // The process id keeps test processes running side by side out of each other's folders.
        auto dir = std::filesystem::temp_directory_path() / ("pm-fit-" + std::string(language) + "-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        Options options;
        options.headless = true;
        options.dataDir = dir.string();
        options.lang = language;
        options.logFile = (dir / "game.log").string();
        auto run = std::make_unique<HeadlessRun>(options, nullptr);
        // Moves past the splash, which covers the first 5000 ms.
        run->clock().advanceMs(5000);
        for (const auto& [name, open] : dialogs) {
            std::string what = std::string(name) + " in " + language;
            open(*run);
            ASSERT_TRUE(run->dialog().isOpen()) << what;
            DisplayList list;
            run->dialog().appendTo(list, display);
            expectFitted(list, alertCard(list), display, what);
            run->dialog().press(0);
        }
        // The share sheet of the level ends.
        run->director().go(91);
        ASSERT_TRUE(run->sharePanel().isOpen()) << language;
        DisplayList list;
        run->sharePanel().appendTo(list, display);
        expectFitted(list, SharePanel::panelRect(), display, std::string("share panel in ") + language);
        // The run goes before its folder, so the data and log files are no longer in use when they
        // are deleted.
        run.reset();
        std::filesystem::remove_all(dir);
    }
}

}  // namespace pm
