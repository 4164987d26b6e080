#include <gtest/gtest.h>

#include <string>

#include "game/engine/SceneDirector.h"
#include "game/engine/SceneObject.h"
#include "host/DesktopControls.h"
#include "tests/fakes/GameFixture.h"

namespace pm::test {
namespace {

Point centre(Rect r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// Where the display list draws the text `words`, or an empty rect.
Rect drawnAt(const DisplayList& list, const std::string& words) {
    for (const DrawItem& item : list.items) {
        if (item.kind == DrawItem::Kind::Text && item.source == words) return item.rect;
    }
    return {};
}

class SharePanelAtLevelEnds : public GameFixture {};

// The boast of levels 5 and 8 waits on the panel; the continue button beside it stays free to tap,
// and neither the panel nor the toast after Copy lies over it.
TEST_F(SharePanelAtLevelEnds, AsksBeforeCopyingAndLeavesTheContinueButtonFree) {
    const struct {
        int from;
        const char* exit;
        int scene;
        const char* button;
        int next;
    } cases[] = {{90, "zoom1Fr90", 91, "continue5", 93}, {152, "zoom1Fr152", 153, "continue8", 154}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        start();
        toTitle();
        // Into the level's end by the player's own tap on its last hotspot.
        d().go(c.from);
        SceneObject* exit = d().obj(c.exit);
        ASSERT_NE(exit, nullptr);
        run->host().tapAt(centre(exit->canvasRect()));
        ASSERT_EQ(d().scene(), c.scene);
        SharePanel& panel = run->sharePanel();
        ASSERT_TRUE(panel.isOpen());
        EXPECT_NE(panel.text().find("Pellimore"), std::string::npos);
        EXPECT_TRUE(run->system().clipboard().empty());
        SceneObject* next = d().obj(c.button);
        ASSERT_NE(next, nullptr);
        Rect button = next->canvasRect();
        EXPECT_FALSE(SharePanel::panelRect().overlaps(button));
        // The level's heading stays in sight above it.
        ASSERT_NE(d().obj("doneText"), nullptr);
        EXPECT_FALSE(SharePanel::panelRect().overlaps(d().obj("doneText")->canvasRect()));

        run->host().tapAt(centre(SharePanel::copyButtonRect()));
        EXPECT_FALSE(panel.isOpen());
        EXPECT_EQ(run->system().clipboard(), panel.text());
        Rect toast = drawnAt(run->host().displayList(), "Copied to the clipboard");
        EXPECT_GT(toast.w, 0);
        EXPECT_FALSE(toast.overlaps(button));

        // Offered again and left open, the panel does not keep the player from going on; it goes
        // with its scene.
        d().go(c.scene);
        ASSERT_TRUE(panel.isOpen());
        run->host().pointerDown(centre(button));
        run->host().pointerUp(centre(button));
        EXPECT_EQ(d().scene(), c.next);
        EXPECT_FALSE(panel.isOpen());
    }
}

TEST_F(SharePanelAtLevelEnds, TheKeyboardReachesItsButtons) {
    toTitle();
    d().go(91);
    SharePanel& panel = run->sharePanel();
    run->host().controlKey(ControlKey::Tab);
    EXPECT_EQ(panel.focusedButton(), 0);
    run->host().controlKey(ControlKey::Tab);
    EXPECT_EQ(panel.focusedButton(), 1);
    run->host().controlKey(ControlKey::Enter);
    EXPECT_FALSE(panel.isOpen());
    EXPECT_EQ(run->system().clipboard(), panel.text());
    EXPECT_EQ(d().scene(), 91);
}

TEST_F(SharePanelAtLevelEnds, EscapeAndCloseCopyNothing) {
    toTitle();
    d().go(91);
    run->host().controlKey(ControlKey::Escape);
    EXPECT_FALSE(run->sharePanel().isOpen());
    EXPECT_FALSE(run->dialog().isOpen());
    d().go(91);
    run->host().tapAt(centre(SharePanel::closeButtonRect()));
    EXPECT_FALSE(run->sharePanel().isOpen());
    EXPECT_TRUE(run->system().clipboard().empty());
    EXPECT_FALSE(run->toast().shown());
}

}  // namespace
}  // namespace pm::test
