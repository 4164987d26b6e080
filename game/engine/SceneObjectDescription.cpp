/*
 * Describes scene objects and their director as tables of named properties, methods and children,
 * so that code holding an untyped pointer can read, set and call them. The closures cast that
 * pointer back to the type their table was built for, so a pointer has to travel with its matching
 * description, which is what Described pairs up. Parents and children come back as further
 * Described values, which lets a caller walk from the director down through the objects of a
 * scene.
 */
#include "game/engine/SceneObjectDescription.h"

#include "game/engine/SceneDirector.h"
#include "game/engine/SceneObject.h"
#include "support/utils/ReflectUtil.h"

namespace pm {

namespace {

// The cast checks nothing: the pointer must have started as a SceneObject*, and a director's
// pointer passed here is undefined behaviour.
SceneObject& self(void* object) { return *static_cast<SceneObject*>(object); }

// Leaves `set` empty, which is what marks the property as read-only.
PropertyDescription readonlyAccessor(const char* name, const char* type, std::function<Value(SceneObject&)> get) {
    PropertyDescription p;
    p.name = name;
    p.type = type;
    p.accessor = true;
    p.get = [get](void* object) { return get(self(object)); };
    return p;
}

// The member pointer lets one template serve int, bool and float fields. Reads and writes go
// straight to the field, and ReflectUtil::assign does the conversion from JSON.
template <class T>
PropertyDescription variable(const char* name, const char* type, T SceneObject::*member) {
    PropertyDescription p;
    p.name = name;
    p.type = type;
    p.get = [member](void* object) -> Value { return nlohmann::ordered_json(self(object).*member); };
    p.set = [member](void* object, const nlohmann::ordered_json& value) {
        ReflectUtil::assign(self(object).*member, nlohmann::json(value));
    };
    return p;
}

// The axes sit inside `pos`, out of reach of a SceneObject member pointer, so this binds a member
// of Point instead. The value is relative to the parent, not to the canvas.
PropertyDescription coordinate(const char* name, float Point::*axis) {
    PropertyDescription p;
    p.name = name;
    p.type = "Number";
    p.get = [axis](void* object) -> Value { return nlohmann::ordered_json(self(object).pos.*axis); };
    p.set = [axis](void* object, const nlohmann::ordered_json& value) {
        ReflectUtil::assign(self(object).pos.*axis, nlohmann::json(value));
    };
    return p;
}

ClassDescription buildSceneObject() {
    ClassDescription d;
    d.qualifiedName = "pm::SceneObject";
    d.properties = {
        readonlyAccessor("name", "String", [](SceneObject& o) { return nlohmann::ordered_json(o.name()); }),
        readonlyAccessor("lookCount", "int", [](SceneObject& o) { return nlohmann::ordered_json(o.lookCount()); }),
        readonlyAccessor("numChildren", "int",
                         [](SceneObject& o) { return nlohmann::ordered_json(o.children.size()); }),
        readonlyAccessor("armed", "Boolean", [](SceneObject& o) { return nlohmann::ordered_json(o.armed()); }),
        readonlyAccessor("parent", "pm::SceneObject",
                         [](SceneObject& o) -> Value {
                             if (!o.parent()) return {};
                             // Asking for the description here is fine because the lambda runs
                             // only on a read. Called while buildSceneObject is still running, it
                             // would re-enter the initialisation of the same static.
                             return Described{&describeSceneObject(), o.parent(), nullptr};
                         }),
        variable("look", "int", &SceneObject::look),
        coordinate("x", &Point::x),
        coordinate("y", &Point::y),
        variable("visible", "Boolean", &SceneObject::visible),
        variable("alpha", "Number", &SceneObject::alpha),
        variable("playing", "Boolean", &SceneObject::playing),
    };
    d.methods = {
        {"hasHandler",
         [](void* object, const std::vector<Value>& arguments) -> Value {
             // A missing argument, or one that holds no JSON, leaves `name` null, and the answer
             // is then false, as it is for JSON that is not a string.
             const auto* name = arguments.empty() ? nullptr : std::get_if<nlohmann::ordered_json>(&arguments[0]);
             return nlohmann::ordered_json(name && name->is_string() && self(object).hasHandler(name->get<std::string>()));
         }},
        {"resetToPlaced",
         [](void* object, const std::vector<Value>&) -> Value {
             self(object).resetToPlaced();
             return {};
         }},
    };
    d.childCount = [](void* object) { return self(object).children.size(); };
    // The index is not range-checked and must be below childCount. The pointer is only lent: the
    // parent's list keeps ownership, so a Described kept after the child is destroyed dangles.
    d.childAt = [](void* object, size_t index) {
        return Described{&describeSceneObject(), self(object).children[index].get(), nullptr};
    };
    return d;
}

SceneDirector& director(void* object) { return *static_cast<SceneDirector*>(object); }

ClassDescription buildSceneDirector() {
    ClassDescription d;
    d.qualifiedName = "pm::SceneDirector";
    PropertyDescription scene;
    scene.name = "scene";
    scene.type = "int";
    scene.accessor = true;
    scene.get = [](void* object) -> Value { return nlohmann::ordered_json(director(object).scene()); };
    PropertyDescription count;
    count.name = "numChildren";
    count.type = "int";
    count.accessor = true;
    count.get = [](void* object) -> Value { return nlohmann::ordered_json(director(object).sceneObjects().size()); };
    d.properties = {scene, count};
    d.methods = {{"go", [](void* object, const std::vector<Value>& arguments) -> Value {
                      const auto* n = arguments.empty() ? nullptr : std::get_if<nlohmann::ordered_json>(&arguments[0]);
                      // Anything but a JSON integer is ignored without an error: 7 changes the
                      // scene, while 7.0 and "7" do nothing.
                      if (n && n->is_number_integer()) director(object).go(n->get<int>());
                      return {};
                  }}};
    d.childCount = [](void* object) { return director(object).sceneObjects().size(); };
    d.childAt = [](void* object, size_t index) {
        return Described{&describeSceneObject(), director(object).sceneObjects()[index].get(), nullptr};
    };
    return d;
}

}  // namespace

const ClassDescription& describeSceneObject() {
    // Built on the first call and kept for the rest of the run, so the address stored in each
    // Described stays valid.
    static const ClassDescription d = buildSceneObject();
    return d;
}

const ClassDescription& describeSceneDirector() {
    static const ClassDescription d = buildSceneDirector();
    return d;
}

void describeGameClasses() {
    ClassRegistry::add(describeSceneObject());
    ClassRegistry::add(describeSceneDirector());
}

Described SceneDirector::described() { return Described{&describeSceneDirector(), this, nullptr}; }

}  // namespace pm
