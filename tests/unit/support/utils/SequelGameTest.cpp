/*
 * Plays the sequel offer in the whole game to show that an accepted offer stays accepted across a
 * restart, while a declined one comes back. Each test goes to the title, jumps to a level end with
 * go() and answers the dialog there.
 */
#include "tests/fakes/GameFixture.h"

#include <nlohmann/json.hpp>
#include "support/analytics/MyStatistics.h"
#include "support/model/LibConsts.h"
#include "support/utils/SharedObject.h"

namespace pm::test {
namespace {

// The level-complete scene of level 7 offers the sequel; the headless scripts cannot reach it, so
// the whole game enters it directly.
class ShareSequelInGame : public GameFixture {};

TEST_F(ShareSequelInGame, AcceptedOnceNeverAgainAfterARestart) {
    toTitle();
    // Pages opened on the way to the title are left out, so exactly one may follow.
    mark();
    d().go(132);
    ASSERT_TRUE(run->dialog().isOpen());
    EXPECT_EQ(run->dialog().title(), "Next Pellimore");
    ASSERT_TRUE(run->dialog().press(1));
    const auto& opened = run->system().openedSinceMark();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=air.com.tov.escape.pellimore2");
    EXPECT_TRUE(LibConsts::statistics->isAlreadyTrySequel());

    run->restart();
    toTitle();
    // Asked before the level end is entered again, so the answer must come from what was saved.
    EXPECT_TRUE(LibConsts::statistics->isAlreadyTrySequel());
    d().go(132);
    EXPECT_FALSE(run->dialog().isOpen());
}

TEST_F(ShareSequelInGame, DeclinedComesBackAtTheNextLevelEnd) {
    toTitle();
    d().go(132);
    ASSERT_TRUE(run->dialog().press(0));
    EXPECT_FALSE(LibConsts::statistics->isAlreadyTrySequel());
    run->restart();
    toTitle();
    d().go(173);
    EXPECT_TRUE(run->dialog().isOpen());
}

}  // namespace
}  // namespace pm::test
