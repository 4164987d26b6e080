/*
 * Reads and writes the current scene's objects through the reflection layer, using text paths that
 * start at LibConsts.root. The root offers the scene number, the child count and the objects by
 * index, in the order of sceneObjects(). Each result is compared with the live object, so the
 * description has to be a view of the scene and not a copy.
 */
#include <gtest/gtest.h>

#include "game/engine/SceneObjectDescription.h"
#include "support/debug/Debug.h"
#include "support/model/LibConsts.h"
#include "support/utils/ReflectUtil.h"
#include "tests/fakes/GameFixture.h"

namespace pm::test {
namespace {

using nlohmann::ordered_json;

class SceneDescription : public GameFixture {};

TEST_F(SceneDescription, TheRootListsTheSceneObjectsAsChildren) {
    toTitle();
    d().go(5);
    const auto& objects = d().sceneObjects();
    ASSERT_FALSE(objects.empty());
    Value first = ReflectUtil::eval("LibConsts.root[0]");
    ASSERT_TRUE(std::holds_alternative<Described>(first));
    // The index may be written as [0] or as .0; both forms lead to the first object.
    EXPECT_EQ(ReflectUtil::eval("LibConsts.root.0.name"), Value(ordered_json(objects[0]->name())));
    EXPECT_EQ(ReflectUtil::eval("LibConsts.root.scene"), Value(ordered_json(5)));
    EXPECT_EQ(ReflectUtil::eval("LibConsts.root.numChildren"), Value(ordered_json(objects.size())));

    // Writable properties write through to the object the scene draws.
    const Described& object = std::get<Described>(first);
    EXPECT_TRUE(ReflectUtil::setValue(object, "look", 2));
    EXPECT_EQ(objects[0]->look, 2);
    // The name can be read but not set, so it appears in the property list and is missing from the
    // type list requested with true.
    EXPECT_FALSE(ReflectUtil::setValue(object, "name", "other"));
    ordered_json listed = ReflectUtil::getPropertyList(object);
    EXPECT_EQ(listed["name"], objects[0]->name());
    EXPECT_EQ(ReflectUtil::getPropertyTypeList(object, true),
              ordered_json::parse(R"({"look": "int", "x": "Number", "y": "Number", "visible": "Boolean",
                                      "alpha": "Number", "playing": "Boolean"})"));
    // Logging is turned on before the lookup, because the test finds the message about the missing
    // property in Debug::log.
    Debug::enabledLog = true;
    EXPECT_TRUE(isNothing(ReflectUtil::eval("LibConsts.root.0.colour")));
    EXPECT_NE(Debug::log.find("Property colour not found on pm::SceneObject"), std::string::npos);
}

}  // namespace
}  // namespace pm::test
