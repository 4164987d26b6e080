#include <functional>
#include <set>

#include "Fixture.h"

namespace pm::test {

namespace {

bool specHas(const std::vector<ObjectSpec>& entries, const std::string& name) {
    for (const ObjectSpec& s : entries) {
        if (s.name == name || specHas(s.children, name)) return true;
    }
    return false;
}

}  // namespace

// The scene tables and the layouts must agree: every object a table arms is placed on its scene,
// every scene a table leads to has a layout, and every entry script finds the objects it names.
class LayoutCheck : public GameFixture {};

TEST_F(LayoutCheck, EveryObjectTheTablesNameIsOnItsScene) {
    const LayoutBook& book = d().layouts();
    ASSERT_FALSE(d().declaredUses().empty());
    for (const auto& use : d().declaredUses()) {
        const SceneLayout* scene = book.scene(use.scene);
        ASSERT_NE(scene, nullptr) << "scene " << use.scene << " has a table but no layout";
        if (use.target) {
            EXPECT_NE(book.scene(use.target), nullptr) << "scene " << use.scene << " leads to " << use.target
                                                       << ", which has no layout";
            continue;
        }
        bool found = specHas(scene->objects, use.object) || specHas(book.persistent(), use.object) ||
                     specHas(book.slots(SceneDirector::levelOf(use.scene)), use.object);
        EXPECT_TRUE(found) << "scene " << use.scene << " arms " << use.object << ", which its layout lacks";
    }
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
