#include <nlohmann/json.hpp>
#include <set>

#include "tests/fakes/GameFixture.h"

namespace pm::test {

// The scene tables and the layouts must agree: every object a table arms is placed on its scene,
// every scene a table leads to has a layout, every dial has as many looks as its wrap, no handler
// is named twice, and every entry script finds the objects it names.
class LayoutCheck : public GameFixture {};

TEST_F(LayoutCheck, TheContentChecksFindNoFault) {
    ASSERT_FALSE(d().declaredUses().empty());
    for (const std::string& fault : d().contentFaults()) ADD_FAILURE() << fault;
}

TEST_F(LayoutCheck, EveryEntryScriptFindsItsObjects) {
    toTitle();
    std::set<int> scenes;
    for (const auto& use : d().declaredUses()) scenes.insert(use.scene);
    for (int scene : scenes) {
        int level = SceneDirector::levelOf(scene);
        if (level) d().go(SceneDirector::firstSceneOf(level));
        mark();
        d().go(scene);
        EXPECT_EQ(d().scene(), scene);
        for (const auto& line : run->log().sinceMark()) {
            EXPECT_EQ(line.find("Error Log:"), std::string::npos) << "entering scene " << scene << ": " << line;
        }
    }
}

}  // namespace pm::test
