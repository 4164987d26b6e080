/*
 * Tests rating prompts and sharing on the desktop. RateUtil is driven against a recording service
 * to check its texts and its limits per run, then DesktopRateDialog runs on an in-memory store
 * where launches and answers must survive a new service. The last group sends named calls to
 * DesktopShareUtility and follows them to the panel, the clipboard and the toast. Time is moved by
 * hand through a Clock, so nothing waits.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/fakes/TestPlatform.h"
#include "platform/common/DesktopRateDialog.h"
#include "platform/common/DesktopShareUtility.h"
#include "support/utils/RateUtil.h"

namespace pm::test {
namespace {

// Installs the platform's recording rate service as Services::rateDialog, so that the tests can
// read what RateUtil asked of it.
struct RateWorld {
    TestPlatform platform;
    // Refers to a member of platform, so platform must stay declared before it.
    RecordingRateService& service = platform.rateDialog;
    RateWorld() {
        platform.use(&Services::rateDialog, service);
    }
};

TEST(RateUtilTexts, ServiceCreatedWithTheLanguagesTexts) {
    using Texts = std::vector<std::string>;
    // The first text is expected to be empty for all languages, and de, which has no texts of its
    // own, gets the English ones.
    const std::pair<const char*, Texts> cases[] = {
        {"en", {"", "Pellimore", "Like our game? Give us a 5 star review!", "Rate Now", "Ask Me Later", "Don't ask again"}},
        {"zh-CN", {"", "逃出佩利摩尔", "喜欢我们的游戏吗？请给我们一个五星评价。", "评价", "以后再说", "取消"}},
        {"zh-TW", {"", "逃出佩利摩爾", "喜歡我們的遊戲嗎？請給我們一個五星評價。", "評價", "以後再說", "取消"}},
        {"ru", {"", "Pellimore", "Как нашей игре? Дайте нам 5-звездочный отзыв!", "скорость", "Напомнить позже", "отменить"}},
        {"it",
         {"", "Pellimore", "Ti piace il nostro gioco? Dacci un giudizio a 5 stelle!", "tasso", "Ricorda in seguito",
          "cancellare"}},
        {"de", {"", "Pellimore", "Like our game? Give us a 5 star review!", "Rate Now", "Ask Me Later", "Don't ask again"}},
    };
    RateWorld w;
    for (const auto& [language, texts] : cases) {
        // The language has to be set before init, because that is the call that picks the texts
        // and creates the service.
        w.platform.device.lang = language;
        RateUtil::init();
        EXPECT_EQ(w.service.created, texts) << language;
        EXPECT_EQ(w.service.numbers, (std::vector<int>{5, 0, 0}));
    }
}

// The second activation in a run adds nothing. Calling init starts a new run, so the next
// activation brings the count to 2.
TEST(RateUtilLaunches, OneLaunchReportPerRun) {
    RateWorld w;
    RateUtil::init();
    RateUtil::onAppActivate();
    RateUtil::onAppActivate();
    EXPECT_EQ(w.service.launches, 1);
    RateUtil::init();
    RateUtil::onAppActivate();
    EXPECT_EQ(w.service.launches, 2);
}

// Within a run the second show returns false without a prompt.
TEST(RateUtilLaunches, ShowAsksOnceARunAndNotWhenRated) {
    RateWorld w;
    RateUtil::init();
    EXPECT_TRUE(RateUtil::show());
    EXPECT_FALSE(RateUtil::show());
    EXPECT_EQ(w.service.prompts, 1);
    EXPECT_TRUE(w.platform.log.has("Rate Show"));
    RateUtil::init();
    // After init a prompt would be due again, so the false that follows comes from the rating
    // alone.
    w.service.rated = true;
    EXPECT_FALSE(RateUtil::show());
    EXPECT_EQ(w.service.prompts, 1);
}

const std::string kReview = "https://play.google.com/store/apps/details?id=air.com.tov.escape.pellimore&reviewId=0";

// The store, dialog, system and log belong to the fixture and outlast each service. A value that a
// new service knows must therefore have come from the store.
class DesktopRate : public ::testing::Test {
protected:
    MemoryStores stores;
    AlertDialog dialog;
    RecordingSystem system;
    RecordingLog log;

    // A new service on the same store, as at a new start of the app.
    std::unique_ptr<DesktopRateDialog> start() {
        auto service = std::make_unique<DesktopRateDialog>(stores, dialog, system, log);
        // The 5 is the number of launches before the question, which AsksAtTheFifthLaunch
        // confirms.
        service->create("", "Pellimore", "Like our game? Give us a 5 star review!", "Rate Now", "Ask Me Later",
                        "Don't ask again", 5, 0, 0);
        service->setReviewAddress(kReview);
        return service;
    }
    const nlohmann::json& stored() { return stores.files[DesktopRateDialog::kStoreName]; }
    // Launches one run after another until a prompt opens; gives the launch that asked (0: none in `limit`).
    int launchUntilAsked(int limit) {
        for (int i = 1; i <= limit; ++i) {
            // The service is a temporary that is gone after this statement while its dialog stays
            // open, so a later button press has to work without it. Each turn also reads the count
            // back from the store.
            start()->appLaunched();
            if (dialog.isOpen()) return i;
        }
        return 0;
    }
};

TEST_F(DesktopRate, AsksAtTheFifthLaunch) {
    // The limit of 10 leaves room for a late prompt to show as a wrong number instead of a 0.
    EXPECT_EQ(launchUntilAsked(10), 5);
    EXPECT_EQ(stored()["launches"], 5);
    EXPECT_EQ(dialog.title(), "Pellimore");
    EXPECT_EQ(dialog.message(), "Like our game? Give us a 5 star review!");
    EXPECT_EQ(dialog.buttons(), (std::vector<std::string>{"Rate Now", "Ask Me Later", "Don't ask again"}));
}

// The prompt opens on the fifth launch of one service, and button 0 opens the page exactly once.
// The rating is stored, so a new service knows it and ten more launches ask nothing.
TEST_F(DesktopRate, RateNowOpensTheReviewPageAndNeverAsksAgain) {
    auto service = start();
    for (int i = 0; i < 5; ++i) service->appLaunched();
    ASSERT_TRUE(dialog.press(0));
    EXPECT_EQ(system.openedSinceMark(), std::vector<std::string>{kReview});
    EXPECT_EQ(stored()["rated"], true);
    EXPECT_TRUE(start()->ratedThisVersion());
    EXPECT_EQ(launchUntilAsked(10), 0);
}

TEST_F(DesktopRate, DontAskAgainHoldsAcrossANewService) {
    auto service = start();
    for (int i = 0; i < 5; ++i) service->appLaunched();
    ASSERT_TRUE(dialog.press(2));
    EXPECT_EQ(stored()["declined"], true);
    EXPECT_TRUE(system.openedSinceMark().empty());
    EXPECT_EQ(launchUntilAsked(10), 0);
    // Declining also makes ratedThisVersion true, so callers cannot tell a refusal from a rating
    // by it.
    EXPECT_TRUE(start()->ratedThisVersion());
}

// Button 1 sets the stored count back to 0, so the next prompt needs five full launches again.
TEST_F(DesktopRate, AskMeLaterAsksAgainAfterAsManyLaunches) {
    EXPECT_EQ(launchUntilAsked(10), 5);
    ASSERT_TRUE(dialog.press(1));
    EXPECT_EQ(stored()["launches"], 0);
    EXPECT_FALSE(start()->ratedThisVersion());
    EXPECT_EQ(launchUntilAsked(10), 5);
}

// The fifth launch is due but finds another dialog open and leaves it alone. Once that is closed
// the sixth launch asks, so the due prompt is put off, not lost.
TEST_F(DesktopRate, AnOpenDialogIsNotPushedAside) {
    for (int i = 0; i < 4; ++i) start()->appLaunched();
    dialog.show("Quit Game", "?", {"No"}, [](int) {});
    start()->appLaunched();
    EXPECT_EQ(dialog.title(), "Quit Game");
    dialog.press(0);
    start()->appLaunched();
    EXPECT_EQ(dialog.title(), "Pellimore");
}

// Each case puts a value into the store, runs one launch and checks the new count. Text "7" gives
// 7 + 1 = 8, 2.5 is cut to 2 and gives 3, and -5 or "many" count as 0 and give 1. Larger values
// stop at 2147483647 instead of wrapping.
TEST_F(DesktopRate, EditedStoreValuesAreConvertedAndTheCountStopsAtItsLimit) {
    struct Case {
        nlohmann::json launches;
        int after;
        // True when the stored value was not usable as it stood and a log line must say so; 3 is,
        // "7" is not.
        bool converted;
    };
    const Case cases[] = {
        {"many", 1, true},          {"7", 8, true},          {3, 4, false},           {2.5, 3, true},
        {-5, 1, true},              {true, 2, true},         {nullptr, 1, true},      {2147483646, 2147483647, false},
        {2147483647, 2147483647, false},                     {1e308, 2147483647, true},
        {9223372036854775807LL, 2147483647, true},           {"99999999999", 2147483647, true},
    };
    for (const Case& c : cases) {
        // Rewrites the whole record for each case, including a declined that is text and not true,
        // and an unrelated key that the service must preserve.
        stores.files[DesktopRateDialog::kStoreName] = {{"launches", c.launches}, {"declined", "yes"}, {"keep", 1}};
        log.lines.clear();
        start()->appLaunched();
        EXPECT_EQ(stored()["launches"], c.after) << c.launches.dump();
        EXPECT_EQ(log.has("launches stored value converted: " + c.launches.dump()), c.converted) << c.launches.dump();
        EXPECT_EQ(stored()["keep"], 1);
        // Only true declines; a due count asks.
        EXPECT_FALSE(start()->ratedThisVersion());
        EXPECT_EQ(dialog.isOpen(), c.after >= 5) << c.launches.dump();
        // Closes the prompt, or isOpen would still be true for the next case with a small count.
        if (dialog.isOpen()) dialog.press(1);
    }
}

// showPrompt needs no launches and uses the texts passed to it, not those given to create. Its
// last button declines just as in the counted prompt.
TEST_F(DesktopRate, ShowPromptAsksWithTheGivenTexts) {
    auto service = start();
    service->showPrompt("T", "M", "R", "L", "C");
    EXPECT_EQ(dialog.title(), "T");
    EXPECT_EQ(dialog.buttons(), (std::vector<std::string>{"R", "L", "C"}));
    ASSERT_TRUE(dialog.press(2));
    EXPECT_TRUE(service->ratedThisVersion());
}

// Members are built in the order they are declared, and each one is handed earlier ones, so the
// order must be kept.
class DesktopShare : public ::testing::Test {
protected:
    RecordingSystem system;
    Clock clock;
    Toast toast{clock};
    RecordingLog log;
    SharePanel panel{system, toast};
    DesktopShareUtility share{panel, toast, log};
};

// The share sheet asks first: the text shows on the panel and reaches the clipboard only by Copy.
TEST_F(DesktopShare, SharedTextWaitsOnThePanelForCopy) {
    // The call goes by name with JSON arguments. The second is the text shown on the panel, and
    // the result is null.
    EXPECT_TRUE(share.call("shareText", {"Pellimore", "Try to beat me", "Share"}).is_null());
    EXPECT_TRUE(panel.isOpen());
    EXPECT_EQ(panel.text(), "Try to beat me");
    EXPECT_TRUE(system.clipboard.empty());
    EXPECT_FALSE(toast.shown());

    // Close (and a tap on the panel off its buttons) copies nothing.
    Rect card = SharePanel::panelRect();
    // The tap lands near the card's corner, off both buttons. It is taken by the panel, which
    // stays open.
    EXPECT_TRUE(panel.tapAt({card.x + 5, card.y + 5}));
    EXPECT_TRUE(panel.isOpen());
    Rect close = SharePanel::closeButtonRect();
    EXPECT_TRUE(panel.tapAt({close.x + close.w / 2, close.y + close.h / 2}));
    EXPECT_FALSE(panel.isOpen());
    EXPECT_TRUE(system.clipboard.empty());
    EXPECT_FALSE(toast.shown());

    // Close has shut the panel, so the text must be shared again before Copy can be tapped.
    share.call("shareText", {"Pellimore", "Try to beat me", "Share"});
    Rect copy = SharePanel::copyButtonRect();
    EXPECT_TRUE(panel.tapAt({copy.x + copy.w / 2, copy.y + copy.h / 2}));
    EXPECT_FALSE(panel.isOpen());
    EXPECT_EQ(system.clipboard, "Try to beat me");
    EXPECT_EQ(toast.text(), "Copied to the clipboard");
    // Taps beside a closed panel are not its.
    EXPECT_FALSE(panel.tapAt({copy.x + copy.w / 2, copy.y + copy.h / 2}));
}

TEST_F(DesktopShare, PanelSpeaksTheGamesLanguage) {
    const std::pair<const char*, const char*> cases[] = {
        {"en", "Copy"}, {"zh-CN", "复制"}, {"zh-TW", "複製"}, {"ru", "Копировать"}, {"it", "Copia"}, {"de", "Copy"}};
    for (const auto& [language, copy] : cases) {
        // A copy that the lambda can keep by value, so the language function does not depend on
        // the loop variable.
        std::string code = language;
        panel.setLanguage([code] { return code; });
        // Compares the characters, since equal C strings may lie at different addresses. German
        // again falls back to English.
        EXPECT_STREQ(panel.words().copy, copy) << language;
    }
}

// Checks both sides of the limit: a short toast still shows at 1999 ms and is gone at 2000 ms.
TEST_F(DesktopShare, ToastsLastTwoOrFourSeconds) {
    const std::pair<bool, int64_t> cases[] = {{false, 2000}, {true, 4000}};
    for (const auto& [longer, lasts] : cases) {
        share.call("toast", {"hello", longer});
        EXPECT_EQ(toast.text(), "hello");
        clock.advanceMs(lasts - 1);
        EXPECT_TRUE(toast.shown()) << lasts;
        clock.advanceMs(1);
        EXPECT_FALSE(toast.shown()) << lasts;
    }
}

// Neither call is carried out; the user gets a toast saying so, and the clipboard stays empty.
TEST_F(DesktopShare, MessagesAndPicturesCannotBeSent) {
    const std::pair<const char*, std::vector<nlohmann::json>> cases[] = {
        {"sendSMS", {"a", "b"}}, {"shareImage", {"a", "b", "c", "d"}}};
    for (const auto& [name, args] : cases) {
        share.call(name, args);
        EXPECT_NE(toast.text().find("cannot"), std::string::npos) << name;
    }
    EXPECT_TRUE(system.clipboard.empty());
}

TEST_F(DesktopShare, UnknownCallsAreLoggedOnce) {
    EXPECT_TRUE(share.call("drawScreen", {}).is_null());
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.has("drawScreen"));
    EXPECT_FALSE(toast.shown());
}

// A null where the text belongs is read as an empty string, and the panel opens all the same.
TEST_F(DesktopShare, ArgumentsOfTheWrongKindAreNoText) {
    share.call("shareText", {1, nullptr});
    EXPECT_TRUE(panel.isOpen());
    EXPECT_EQ(panel.text(), "");
}

}  // namespace
}  // namespace pm::test
