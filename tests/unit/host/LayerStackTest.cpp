#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/engine/SceneDirector.h"
#include "game/engine/SceneObject.h"
#include "platform/common/DemoAdNetwork.h"
#include "tests/fakes/GameFixture.h"

namespace pm::test {
namespace {

Point centre(Rect r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// Where in the list the first item drawn from `source` stands; -1 when none is.
int drawnIndex(const DisplayList& list, const std::string& source) {
    for (size_t i = 0; i < list.items.size(); ++i) {
        if (list.items[i].source == source) return static_cast<int>(i);
    }
    return -1;
}

class LayerStack : public GameFixture {
protected:
    // On a phone, with the level end's share panel open and the demo network's interstitial over it.
    void panelUnderAnInterstitial() {
        start("android");
        toTitle();
        d().go(91);
        run->sharePanel().show("A boast");
        auto admob = run->ads()->open(DemoAdNetwork::kAdmobId);
        admob->call("admobInitInterstitial", {"key"});
        admob->call("admobCacheInterstitial", {""});
        run->clock().advanceMs(1500);
        admob->call("admobShowInterstitial", {""});
        run->clock().advanceMs(0);
        ASSERT_TRUE(run->ads()->coversCanvas());
    }
};

// Drawing and input walk the one stack: the advert drawn over the panel also takes the taps on it,
// the panel's buttons and the scene's beside it alike.
TEST_F(LayerStack, AFullScreenAdvertLiesOverTheSharePanelForTheEyeAndTheFinger) {
    panelUnderAnInterstitial();
    const DisplayList& list = run->host().displayList();
    int panel = drawnIndex(list, "Copy");
    int advert = drawnIndex(list, "Castle Gate Escape");
    ASSERT_GE(panel, 0);
    ASSERT_GE(advert, 0);
    EXPECT_GT(advert, panel);

    SceneObject* next = d().obj("continue5");
    ASSERT_NE(next, nullptr);
    for (Point p : {centre(SharePanel::copyButtonRect()), centre(next->canvasRect())}) {
        run->host().pointerDown(p);
        run->host().pointerUp(p);
        EXPECT_TRUE(run->sharePanel().isOpen());
        EXPECT_TRUE(run->system().clipboard().empty());
        EXPECT_EQ(d().scene(), 91);
        EXPECT_TRUE(run->ads()->coversCanvas());
    }
}

// A press on a layer over the scene presses nothing of the scene: no button under it is drawn
// pressed, and its release taps only that layer.
TEST_F(LayerStack, APressOnALayerOverTheScenePressesNothingUnderIt) {
    start("android");
    toTitle();
    d().go(91);
    SceneObject* next = d().obj("continue5");
    ASSERT_NE(next, nullptr);
    // A banner over the continue button.
    auto admob = run->ads()->open(DemoAdNetwork::kAdmobId);
    admob->call("admobInitBanner", {320, 50, "key"});
    admob->call("admobShowBannerAbsolute", {next->canvasRect().x, next->canvasRect().y, ""});
    run->clock().advanceMs(500);
    Point p = centre(next->canvasRect());
    ASSERT_TRUE(run->ads()->takesTapAt(p));
    run->host().pointerDown(p);
    constexpr uint32_t kPressedTint = 0xC8C8C8FF;
    for (const DrawItem& item : run->host().displayList().items) EXPECT_NE(item.color, kPressedTint) << item.source;
    run->host().pointerUp(p);
    EXPECT_EQ(d().scene(), 91);
}

// The display is handed the pictures to keep ready once per scene entry, before the scene's first
// frame, and they follow the scene the player is on.
TEST_F(LayerStack, PicturesAheadAreHandedOncePerScene) {
    toTitle();
    HeadlessDisplay& display = run->display();
    auto ahead = [&] {
        run->host().displayList();
        return display.picturesAhead();
    };
    auto has = [](const std::vector<std::string>& list, const std::string& picture) {
        return std::find(list.begin(), list.end(), picture) != list.end();
    };
    const std::string levelSelect = d().layouts().scene(3)->background;
    const std::string firstRoom = d().layouts().scene(5)->background;
    const std::string farRoom = d().layouts().scene(13)->background;
    EXPECT_TRUE(has(ahead(), levelSelect));
    EXPECT_FALSE(has(ahead(), farRoom));
    int handed = display.handedAhead();
    // Frames of the same scene, a changed one among them, hand nothing over again.
    run->host().pointerDown({400, 240});
    run->host().displayList();
    run->clock().advanceMs(1000);
    run->host().displayList();
    EXPECT_EQ(display.handedAhead(), handed);

    d().go(13);
    std::vector<std::string> room = ahead();
    EXPECT_EQ(display.handedAhead(), handed + 1);
    EXPECT_TRUE(has(room, farRoom));
    EXPECT_FALSE(has(room, firstRoom));
}

}  // namespace
}  // namespace pm::test
