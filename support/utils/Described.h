#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

namespace pm {

struct ClassDescription;

// An object the library can enumerate, or a class itself (no object: its static properties). A
// created object is kept alive by `owner`; a borrowed one must outlive the handle.
struct Described {
    const ClassDescription* cls = nullptr;
    void* object = nullptr;
    std::shared_ptr<void> owner;

    bool isClass() const { return cls != nullptr && object == nullptr; }
    explicit operator bool() const { return cls != nullptr; }
    // The same object (or class), whoever keeps it alive.
    bool operator==(const Described& other) const { return cls == other.cls && object == other.object; }
};

// What a property, an index or a method gives: nothing (the path or call found nothing), a plain
// value, or an enumerable object or class.
using Value = std::variant<std::monostate, nlohmann::ordered_json, Described>;

inline bool isNothing(const Value& v) { return std::holds_alternative<std::monostate>(v); }

// One property of a class. `get` and `set` take the object (null for a static property); a
// read-only property has no `set`. Metadata is tag name -> {key: value}.
struct PropertyDescription {
    std::string name;
    std::string type;
    bool accessor = false;  // an accessor pair rather than a variable
    std::function<Value(void* object)> get;
    std::function<void(void* object, const nlohmann::ordered_json& value)> set;
    nlohmann::ordered_json metadata = nlohmann::ordered_json::object();

    bool readonly() const { return !set; }
};

struct MethodDescription {
    std::string name;
    std::function<Value(void* object, const std::vector<Value>& arguments)> call;
};

// The one description of a class that every enumeration reads: written once as a table beside
// the class it describes. Names are "namespace::Local" (the namespace part may be empty).
struct ClassDescription {
    std::string qualifiedName;
    const ClassDescription* base = nullptr;
    // Accessors first, then variables, each in declaration order.
    std::vector<PropertyDescription> properties;
    std::vector<PropertyDescription> statics;
    std::vector<MethodDescription> methods;
    nlohmann::ordered_json metadata = nlohmann::ordered_json::object();
    // Instantiates the class; empty when it cannot be instantiated.
    std::function<std::shared_ptr<void>()> create;
    // Display containers: their children by index.
    std::function<size_t(void* object)> childCount;
    std::function<Described(void* object, size_t index)> childAt;

    std::string localName() const;
    // This class or one of its bases is `other`.
    bool is(const ClassDescription& other) const;
};

// Classes known by name, for paths and lookups by string. A class is found by its qualified name
// or, when that is unique, by its local name alone.
class ClassRegistry {
public:
    static void add(const ClassDescription& description);
    static const ClassDescription* find(const std::string& name);
    // The generic object type: every present value is an instance of it.
    static const ClassDescription& object();
    // The built-in types of plain values: "Object", "Array", "String", "Number", "int", "Boolean".
    static const ClassDescription* builtin(const std::string& localName);
};

// The class a value is an instance of (the plain values' built-in types), or null for nothing.
const ClassDescription* classOf(const Value& value);
// True when the value is present and an instance of `type` (every present value is an Object;
// whole numbers within 32 bits are also int).
bool isInstanceOf(const Value& value, const ClassDescription& type);

}  // namespace pm
