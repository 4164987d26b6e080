/*
 * Tests runtime class descriptions: ReflectUtil, Util and ClassRegistry work on hand-written
 * ClassDescription tables for a small Node tree and on the library's own manifest classes. A
 * Described pairs a description with an object pointer, and a null object stands for the class
 * itself. The fixture registers the classes, turns logging on and builds the tree, then tests look
 * up, read, write, clone or remove through it. Debug::log is shared state: takeLog empties it as
 * it reads, so a check sees just the lines written since the previous one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/ads/model/AdManifest_china.h"
#include "support/ads/model/AdManifestFields.h"
#include "support/debug/Debug.h"
#include "support/model/LibConsts.h"
#include "support/model/LibConstsDescription.h"
#include "support/utils/ReflectUtil.h"
#include "support/utils/Util.h"
#include "tests/fakes/TestPlatform.h"

namespace pm::test {
namespace {

using nlohmann::ordered_json;

// A small display tree: a base class with one accessor and one variable, a subclass adding an
// accessor, a read-only variable-like accessor and children.
struct Node {
    std::string name;
    int look = 1;
    bool visible = true;
    // A node owns its children, while the Described values handed out by childAt hold raw pointers
    // to them, so the tree must outlive those values.
    std::vector<std::unique_ptr<Node>> children;
};

// The cast is unchecked. Accessors of both descriptions go through it, so even an object described
// by baseClass() must really be a Node.
Node& self(void* o) { return *static_cast<Node*>(o); }

const ClassDescription& baseClass();
const ClassDescription& nodeClass();

// Built once as a function-local static, so its address stays the same. nodeClass() stores that
// address as its base, and isIn is tested with it.
const ClassDescription& baseClass() {
    static const ClassDescription d = [] {
        ClassDescription c;
        c.qualifiedName = "fixture::Shape";
        // The third value marks the property read-only, and no setter follows the getter. That is
        // why name drops out of the writable lists and createObject skips it.
        PropertyDescription name{"name", "String", true, [](void* o) -> Value { return ordered_json(self(o).name); }};
        // The setter converts loosely typed input: the 0 given in CreateCloneAndRemoveNodes
        // becomes false.
        PropertyDescription visible{"visible", "Boolean", false,
                                    [](void* o) -> Value { return ordered_json(self(o).visible); },
                                    [](void* o, const ordered_json& v) { self(o).visible = ReflectUtil::toFlag(nlohmann::json(v)); }};
        c.properties = {visible, name};  // the variable is declared first; accessors still come first
        c.methods = {{"describe", [](void* o, const std::vector<Value>&) -> Value { return ordered_json("shape " + self(o).name); }}};
        return c;
    }();
    return d;
}

const ClassDescription& nodeClass() {
    static const ClassDescription d = [] {
        ClassDescription c;
        c.qualifiedName = "fixture::Node";
        c.base = &baseClass();
        c.metadata = {{"Display", {{"layer", "scene"}}}};
        PropertyDescription look{"look", "int", false, [](void* o) -> Value { return ordered_json(self(o).look); },
                                 [](void* o, const ordered_json& v) { self(o).look = ReflectUtil::toInt(nlohmann::json(v)); }};
        // Saved is a tag without arguments. It keeps an empty object so that lookups can tell it
        // from a tag that is absent, which yields null.
        look.metadata = {{"Range", {{"min", "1"}, {"max", "9"}}}, {"Saved", ordered_json::object()}};
        // The value is computed from the children at each read, so there is nothing to assign: the
        // room, holding door and desk, gives 2.
        PropertyDescription count{"numChildren", "int", true,
                                  [](void* o) -> Value { return ordered_json(self(o).children.size()); }};
        c.properties = {look, count};
        // Same name as the base's method but a different text, so a test can tell which of the two
        // was bound.
        c.methods = {{"describe", [](void* o, const std::vector<Value>&) -> Value { return ordered_json("node " + self(o).name); }}};
        // Supplies the instance that createObject fills. baseClass() sets no such function, which
        // is why creating a Shape fails.
        c.create = [] { return std::make_shared<Node>(); };
        c.childCount = [](void* o) { return self(o).children.size(); };
        // The index is used unchecked, so a caller has to compare it with childCount first. Each
        // child is again described as a Node, which lets a path go down several levels.
        c.childAt = [](void* o, size_t i) { return Described{&nodeClass(), self(o).children[i].get(), nullptr}; };
        return c;
    }();
    return d;
}

class Enumeration : public ::testing::Test {
protected:
    // Logging must be on before a test runs, or the expected failure lines would never reach
    // Debug::log. The tree becomes room with children door (0) and desk (1), and desk holds
    // drawer.
    void SetUp() override {
        describeLibraryClasses();
        ClassRegistry::add(nodeClass());
        Debug::enabledLog = true;
        root.name = "room";
        for (const char* n : {"door", "desk"}) {
            auto child = std::make_unique<Node>();
            child->name = n;
            root.children.push_back(std::move(child));
        }
        auto drawer = std::make_unique<Node>();
        drawer->name = "drawer";
        // Differs from the default of 1, so the path "1.0.look" proves it reached the drawer and
        // not some other node.
        drawer->look = 3;
        root.children[1]->children.push_back(std::move(drawer));
    }

    // The result borrows the node, so it is valid just as long as the node itself.
    Described node(Node& n) { return Described{&nodeClass(), &n, nullptr}; }
    // The lines the debug log took since the last call.
    std::string takeLog() { return std::exchange(Debug::log, ""); }
    // The log since the last call holds one line on the reflection channel for each entry of `lines`,
    // naming each of its words (what failed, why, and on which class); "" when it does, else what is amiss.
    std::string refLinesNaming(const std::vector<std::vector<std::string>>& lines) {
        // Takes the log, so a failed check cannot be repeated on the same lines; a second call
        // would start from an empty log.
        std::istringstream log(takeLog());
        std::string line;
        for (const auto& words : lines) {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test. Each entry needs at least one word, because the first names the missing
            // line.
            if (!std::getline(log, line) || line.rfind("[REF]", 0) != 0) return "no REF line for " + words.front();
            for (const std::string& w : words) {
                // Words may stand anywhere in the line and in any order; the order of the lines
                // themselves does matter.
                if (line.find(w) == std::string::npos) return "no " + w + " in: " + line;
            }
        }
        return std::getline(log, line) ? "a line too many: " + line : "";
    }

    TestPlatform platform;
    Node root;
};

// The read-only name and numChildren come first, base before subclass, then visible and look in
// the same manner. An ordered_json object compares its members in sequence, so a changed order
// fails even when the values agree.
TEST_F(Enumeration, PropertiesListAccessorsFirstBaseBeforeSubclassAndWritableOnlyDropsReadOnly) {
    Described room = node(root);
    EXPECT_EQ(ReflectUtil::getPropertyTypeList(room), ordered_json({"name", "numChildren", "visible", "look"}));
    EXPECT_EQ(ReflectUtil::getPropertyList(room),
              ordered_json::parse(R"({"name": "room", "numChildren": 2, "visible": true, "look": 1})"));
    EXPECT_EQ(ReflectUtil::getPropertyList(room, true), ordered_json::parse(R"({"visible": true, "look": 1})"));
    // With the flag set the result maps names to types, whereas the call above without it gives a
    // plain array of names.
    EXPECT_EQ(ReflectUtil::getPropertyTypeList(room, true), ordered_json::parse(R"({"visible": "Boolean", "look": "int"})"));
    EXPECT_EQ(ReflectUtil::getTypeByProperty(room, "numChildren"), "int");
    // A property the class lacks has an empty type, not an error value.
    EXPECT_EQ(ReflectUtil::getTypeByProperty(room, "colour"), "");
}

TEST_F(Enumeration, ConfigurationRecordDescribedFromItsFieldTable) {
    AdManifest_china china;
    Described described{&describeAdManifest_china(), &china, nullptr};
    // The same map, names and order as the record's own field table gives.
    EXPECT_TRUE(Util::equal(ReflectUtil::getPropertyList(described), ReflectUtil::getPropertyList(china)));
    EXPECT_EQ(ReflectUtil::getPropertyList(described, true).size(), 78u);
    EXPECT_EQ(ReflectUtil::getTypeByProperty(described, "ad_interstitial_ration_admob"), "int");
    // Asking for one tag gives that tag's arguments directly, without the tag name around them.
    EXPECT_EQ(ReflectUtil::getMetaDataObject(described, "ad_id1_amazon_chartboost", "Network"), ordered_json({{"name", "chartboost"}}));
    EXPECT_TRUE(ReflectUtil::getMetaDataObject(described, "walkthrough").empty());
    // The string is converted to the field's int and written through the pointer into the record
    // itself, as the next check reads from china.
    EXPECT_TRUE(ReflectUtil::setValue(described, "ad_banner_ration_iad", "12"));
    EXPECT_EQ(china.ad_banner_ration_iad, 12);
    // The qualified name splits at its last separator here: "pm::AdManifest_china" gives the uri
    // "pm" and the local name "AdManifest_china".
    EXPECT_EQ(ReflectUtil::getQName(Value(described)).uri, "pm");
    EXPECT_EQ(ReflectUtil::getQName(Value(described)).localName, "AdManifest_china");
}

// Two shapes of the same data are checked. getMetaDataObject maps a tag to its arguments, while
// getMetaData lists records with a name and key/value pairs, so Range becomes one record with the
// pairs min 1 and max 9.
TEST_F(Enumeration, MetadataOfClassOrPropertyWholeOrOneTag) {
    Described room = node(root);
    EXPECT_EQ(ReflectUtil::getMetaDataObject(room), ordered_json::parse(R"({"Display": {"layer": "scene"}})"));
    EXPECT_EQ(ReflectUtil::getMetaData(room, "look", "Range"),
              ordered_json::parse(R"([{"name": "Range", "args": [{"key": "min", "value": "1"}, {"key": "max", "value": "9"}]}])"));
    // Without a tag name both tags of look are listed, Range and Saved.
    EXPECT_EQ(ReflectUtil::getMetaData(room, "look").size(), 2u);
    EXPECT_EQ(ReflectUtil::getMetaDataObject(room, "look", "Saved"), ordered_json::object());
    // An absent tag gives null, while Saved just above, present without arguments, gives an empty
    // object. Callers can rely on that difference.
    EXPECT_TRUE(ReflectUtil::getMetaDataObject(room, "look", "Hidden").is_null());
    EXPECT_TRUE(ReflectUtil::getMetaData(room, "name").empty());
}

// Both classes describe a method named "describe", yet one entry is left, and its result starts
// with "node" and not "shape". The entry is already bound to the door, so the call passes
// arguments only.
TEST_F(Enumeration, MethodsAreBoundAndASubclassHidesItsBase) {
    auto methods = ReflectUtil::getMethodList(node(*root.children[0]));
    ASSERT_EQ(methods.size(), 1u);
    EXPECT_EQ(std::get<ordered_json>(methods.at("describe")({})), "node door");
}

// Runs a table of paths from three kinds of root: a class named by the first word, a described
// object and plain JSON. Each case also fixes whether a miss is silent or logged.
TEST_F(Enumeration, EvalWalksPathsFromClassesObjectsAndPlainValues) {
    auto manifest = std::make_shared<AdManifest>();
    manifest->app_id = "app-7";
    manifest->ad_enable_all = false;
    // Paths that begin with LibConsts read this static, so it has to be set before the table is
    // evaluated.
    LibConsts::manifest = manifest;
    ordered_json plain = ordered_json::parse(R"({"a": [{"b": 1}, {"b": [5, 6]}], "n": null, "AdManifest": 1, "Zed": 2})");
    // Without an object the value means the class itself, which is what a path made of a class
    // name alone must return.
    const Described nodeAsClass{&nodeClass(), nullptr, nullptr};
    struct Case {
        std::string path;
        Value root;
        Value expected;
        std::vector<std::string> named;  // what the failure's REF line names; empty: no line
    };
    // For "a[1].b[0]", a gives the array, [1] its second object, b the list 5, 6 and [0] the 5;
    // surplus dots are skipped. In "1.0.look" child 1 is desk and its child 0 is drawer, so the
    // result is 3. Gaps in plain JSON and indexes past the end give an empty value silently, but
    // an unknown class name or an undescribed property also logs a line.
    const Case cases[] = {
        {"LibConsts.manifest.app_id", {}, ordered_json("app-7"), {}},
        {"pm::LibConsts.manifest.ad_enable_all", {}, ordered_json(false), {}},
        {"pm::LibConsts", {}, Described{&describeLibConsts(), nullptr, nullptr}, {}},
        // A capital first word names a class, whatever the root holds; but a class whose name
        // starts with A or Z is reached by its qualified name only, and such a word reads the root.
        {"Node", plain, nodeAsClass, {}},
        {"AdManifest", plain, ordered_json(1), {}},
        {"Zed", plain, ordered_json(2), {}},
        {"pm::AdManifest", plain, Described{&describeAdManifest(), nullptr, nullptr}, {}},
        {"LibConsts.manifest.no_such_field", {}, {}, {"no_such_field", "pm::AdManifest"}},
        {"LibConsts.manifest.app_id.length", {}, {}, {"length", "String"}},
        {"Nowhere.x", {}, {}, {"Nowhere"}},
        {"no::Such.x", {}, {}, {"no::Such"}},
        {"a[1].b[0]", plain, ordered_json(5), {}},
        {"a..[1]..b.[1]", plain, ordered_json(6), {}},
        {"a[7].b", plain, {}, {}},      // past the end: nothing on the way
        {"a.x.y", plain, {}, {}},       // a plain member nobody set
        {"a.length", plain, {}, {}},
        {"n.x", plain, {}, {}},         // null on the way
        {"[1].name", node(root), ordered_json("desk"), {}},
        {"1.0.look", node(root), ordered_json(3), {}},
        {"5.name", node(root), {}, {}},
        {"colour", node(root), {}, {"colour", "fixture::Node"}},
        {"", node(root), node(root), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReflectUtil::eval(c.path, c.root), c.expected) << c.path;
        if (c.named.empty()) {
            // Every case drains the log in one branch or the other, so a line from one path cannot
            // be blamed on the next.
            EXPECT_EQ(takeLog(), "") << c.path;
        } else {
            EXPECT_EQ(refLinesNaming({c.named}), "") << c.path;
        }
    }
    // The words a failed eval's line starts with, as the library documents them; the reason follows.
    ReflectUtil::eval("colour", node(root));
    EXPECT_EQ(takeLog().rfind("[REF]反射失败！ReflectManager.eval() ", 0), 0u);
}

// Descriptions are compared by address, so a lookup must return the registered object and not an
// equal copy.
TEST_F(Enumeration, ClassesByInstanceItselfOrName) {
    Described room = node(root);
    EXPECT_EQ(ReflectUtil::getClass(Value(room)), &nodeClass());
    EXPECT_EQ(ReflectUtil::getClass(Value(Described{&nodeClass(), nullptr, nullptr})), &nodeClass());
    EXPECT_EQ(ReflectUtil::getClass(Value(ordered_json(3))), ClassRegistry::builtin("int"));
    // An empty value has no class and gives null, unlike the JSON number above, which resolves to
    // the built-in int.
    EXPECT_EQ(ReflectUtil::getClass(Value()), nullptr);
    // A class is found by its name with "::" or ".", or by its bare last word, and "*" stands for
    // the general object class.
    const std::pair<std::string, const ClassDescription*> names[] = {
        {"fixture::Node", &nodeClass()},      {"fixture.Node", &nodeClass()},
        {"Node", &nodeClass()},               {"*", &ClassRegistry::object()},
        {"pm::AdManifest", &describeAdManifest()}, {"Array", ClassRegistry::builtin("Array")},
    };
    for (const auto& [name, cls] : names) EXPECT_EQ(ReflectUtil::getClass(name), cls) << name;
    EXPECT_EQ(takeLog(), "");
    EXPECT_EQ(ReflectUtil::getClass("Unknown"), nullptr);
    EXPECT_EQ(takeLog(), "[REF]反射类Unknown失败！\n");
    EXPECT_EQ(ReflectUtil::getQName(Value(room)).uri, "fixture");
    EXPECT_EQ(ReflectUtil::getQName(Value(ordered_json("x"))).localName, "String");
}

// A description is worked out once per class: a class described anew (its properties changed) is
// seen as it is now only once its description is forgotten, and forgetting one class leaves the others.
TEST_F(Enumeration, AForgottenDescriptionIsWorkedOutAnew) {
    // The getter ignores its object and returns a constant, because only the property names matter
    // in this test.
    auto property = [](const char* name) {
        return PropertyDescription{name, "int", true, [](void*) -> Value { return ordered_json(1); }};
    };
    ClassDescription first, second;
    first.qualifiedName = "fixture::First";
    second.qualifiedName = "fixture::Second";
    first.properties = second.properties = {property("look")};
    Node thing;
    auto listed = [&](const ClassDescription& cls) {
        return ReflectUtil::getPropertyTypeList(Described{&cls, &thing, nullptr});
    };
    // Starts from an empty cache, so the first listings are worked out from the two local classes.
    ReflectUtil::clearDescribeTypeCache();
    EXPECT_EQ(listed(first), ordered_json({"look"}));
    EXPECT_EQ(listed(second), ordered_json({"look"}));

    first.properties.push_back(property("size"));
    second.properties.push_back(property("size"));
    // Forgets first alone. Its next listing shows size, while second still gives the old list
    // although its properties changed in the same way.
    ReflectUtil::clearDescribeTypeCache(&first);
    EXPECT_EQ(listed(first), ordered_json({"look", "size"}));
    EXPECT_EQ(listed(second), ordered_json({"look"}));
    ReflectUtil::clearDescribeTypeCache();
    EXPECT_EQ(listed(second), ordered_json({"look", "size"}));
    // The classes live on this test's stack: nothing of them may outlive it.
    ReflectUtil::clearDescribeTypeCache();
}

// Covers the Util helpers on plain JSON and described values, mainly their edge cases: empty
// lists, repeated values and what counts as empty.
TEST_F(Enumeration, ObjectOperations) {
    const ClassDescription* number = ClassRegistry::builtin("Number");
    const ClassDescription* text = ClassRegistry::builtin("String");
    EXPECT_FALSE(Util::isIn(Value(ordered_json(1)), {}));
    EXPECT_TRUE(Util::isIn(Value(ordered_json(1)), {text, number}));  // a whole number is a Number
    // A node counts as a Shape because the match also follows the base of its class.
    EXPECT_TRUE(Util::isIn(Value(node(root)), {&baseClass()}));
    EXPECT_FALSE(Util::isIn(Value(), {&ClassRegistry::object()}));

    ordered_json list = {1, 2, 1};
    // Removes by value and only the first match: 1, 2, 1 becomes 2, 1.
    EXPECT_TRUE(Util::remove(list, 1));
    EXPECT_EQ(list, ordered_json({2, 1}));
    ordered_json map = ordered_json::parse(R"({"a": 1, "b": 2, "c": 2})");
    // In an object the member value is matched, not the key. Both b and c hold 2, and only b, the
    // earlier one, goes.
    EXPECT_TRUE(Util::remove(map, 2));
    EXPECT_EQ(map, ordered_json::parse(R"({"a": 1, "c": 2})"));
    EXPECT_FALSE(Util::remove(map, 9));

    // On a shared key the second object wins, but the key keeps its place from the first: b
    // becomes 2 and stays before c.
    EXPECT_EQ(Util::unionObject(ordered_json::parse(R"({"a": 1, "b": 1})"), ordered_json::parse(R"({"b": 2, "c": 3})")),
              ordered_json::parse(R"({"a": 1, "b": 2, "c": 3})"));
    auto doubled = Util::doAll([](const Value& v) -> Value { return ordered_json(std::get<ordered_json>(v).get<int>() * 2); },
                               {ordered_json(1), ordered_json(4)});
    EXPECT_EQ(doubled, (std::vector<Value>{ordered_json(2), ordered_json(8)}));

    ordered_json into = {{"keep", true}};
    // Members are merged into the given target, so keep survives and a is added after it.
    EXPECT_EQ(Util::copy(ordered_json::parse(R"({"a": [1]})"), into), ordered_json::parse(R"({"keep": true, "a": [1]})"));
    EXPECT_EQ(Util::copy(ordered_json::parse(R"({"a": 1})")), ordered_json::parse(R"({"a": 1})"));

    // Empty means no value, null, or an object, array or string without content. Zero is not
    // empty, nor is an object whose only member is null.
    const std::pair<Value, bool> empties[] = {
        {Value(), true},
        {Value(ordered_json(nullptr)), true},
        {Value(ordered_json::object()), true},
        {Value(ordered_json::array()), true},
        {Value(ordered_json("")), true},
        {Value(ordered_json(0)), false},
        {Value(ordered_json({{"a", nullptr}})), false},
        {Value(node(root)), false},
    };
    for (const auto& [v, empty] : empties) EXPECT_EQ(Util::isEmpty(v), empty);
}

TEST_F(Enumeration, CreateCloneAndRemoveNodes) {
    // Values are converted by the setters: "4" becomes the int 4 and 0 becomes false. The two
    // properties that cannot be set do not stop the creation.
    Described made = Util::createObject(Described{&nodeClass(), nullptr, nullptr},
                                        ordered_json::parse(R"({"look": "4", "visible": 0, "name": "x", "size": 2})"));
    // Stops the test on a failed creation, since the next lines read through the object pointer.
    ASSERT_TRUE(made);
    EXPECT_EQ(self(made.object).look, 4);
    EXPECT_FALSE(self(made.object).visible);
    // The read-only name and a property the class lacks are skipped, each with a line that says why.
    EXPECT_EQ(refLinesNaming({{"name", "read-only", "fixture::Node"}, {"size", "not found", "fixture::Node"}}), "");
    EXPECT_FALSE(Util::createObject(Described{&baseClass(), nullptr, nullptr}, {}));  // no way to instantiate

    // The clone must be a separate Node with the same look: setting it to 8 leaves the original at
    // 4.
    Value copy = Util::clone(Value(made));
    ASSERT_TRUE(std::holds_alternative<Described>(copy));
    Node& copied = self(std::get<Described>(copy).object);
    EXPECT_NE(&copied, made.object);
    EXPECT_EQ(copied.look, 4);
    copied.look = 8;
    EXPECT_EQ(self(made.object).look, 4);
    ordered_json deep = ordered_json::parse(R"({"a": {"b": [1]}})");
    Value plainCopy = Util::clone(Value(deep));
    // Changing the source after cloning shows that nested arrays were copied too.
    deep["a"]["b"].push_back(2);
    EXPECT_EQ(std::get<ordered_json>(plainCopy), ordered_json::parse(R"({"a": {"b": [1]}})"));

    ordered_json doc = ordered_json::parse(R"({"scene": {"items": ["key", "lamp"], "door": {}}})");
    using Ptr = ordered_json::json_pointer;
    // Removing item 0 closes the gap, leaving lamp as the only item; for the door the member
    // itself is dropped.
    EXPECT_TRUE(Util::removeXMLNote(doc, Ptr("/scene/items/0")));
    EXPECT_TRUE(Util::removeXMLNote(doc, Ptr("/scene/door")));
    EXPECT_EQ(doc, ordered_json::parse(R"({"scene": {"items": ["lamp"]}})"));
    EXPECT_FALSE(Util::removeXMLNote(doc, Ptr("/scene/window")));
    // An empty pointer names the whole document, which has no parent to remove it from, so the
    // call refuses.
    EXPECT_FALSE(Util::removeXMLNote(doc, Ptr("")));
}

}  // namespace
}  // namespace pm::test
