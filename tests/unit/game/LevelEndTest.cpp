#include <gtest/gtest.h>

#include <string>

#include "game/engine/Layout.h"
#include "game/engine/SceneDirector.h"
#include "game/engine/SceneObject.h"
#include "tests/fakes/GameFixture.h"

namespace pm::test {
namespace {

class LevelEnds : public GameFixture {};

// Every level's end draws the level's inventory as its other scenes do; a tap on a slot there (an
// item left over, an empty slot) changes nothing a player would regret: the end stays and its
// button still leads on.
TEST_F(LevelEnds, ShowTheLevelsSlotsAndTheirTapsLeaveTheEndAsItWas) {
    toTitle();
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        int end = SceneDirector::levelCompleteScene(level);
        std::string button = level == 10 ? "go10" : "continue" + std::to_string(level);
        d().go(SceneDirector::firstSceneOf(level));
        d().go(end);
        int slots = 0;
        for (const ObjectLayout& entry : d().layouts().slots(level)) {
            if (entry.kind != ObjectKind::Slot) continue;
            SceneObject* slot = d().obj(entry.name);
            ASSERT_NE(slot, nullptr) << entry.name;
            // Some slots wait off the canvas until their item comes.
            if (!slot->onCanvas()) continue;
            EXPECT_NE(d().objectAt({slot->canvasRect().x + 2, slot->canvasRect().y + 2}), nullptr) << entry.name;
            ++slots;
            Rect r = slot->canvasRect();
            run->host().tapAt({r.x + r.w / 2, r.y + r.h / 2});
            EXPECT_EQ(d().scene(), end) << entry.name;
            ASSERT_NE(d().obj(button), nullptr);
            EXPECT_TRUE(d().obj(button)->armed()) << entry.name;
        }
        EXPECT_GT(slots, 0);
        for (const std::string& fault : d().contentFaults()) ADD_FAILURE() << fault;
    }
}

}  // namespace
}  // namespace pm::test
