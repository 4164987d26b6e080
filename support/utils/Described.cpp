/*
 * Keeps class descriptions by name and tells which class a value belongs to. Descriptions enter
 * through add(), and find() tries the built-in types before the added ones. classOf() gives a
 * value its description, and isInstanceOf() follows the base pointers from there. Types are
 * compared by address, so a class needs one description object that everyone shares.
 */
#include "support/utils/Described.h"

#include <cmath>
#include <map>

namespace pm {

namespace {

ClassDescription builtinType(const char* name) {
    ClassDescription d;
    d.qualifiedName = name;
    return d;
}

struct Builtins {
    ClassDescription object = builtinType("Object");
    ClassDescription array = builtinType("Array");
    ClassDescription string = builtinType("String");
    ClassDescription number = builtinType("Number");
    ClassDescription integer = builtinType("int");
    ClassDescription boolean = builtinType("Boolean");

    Builtins() {
        // The base pointers lead into this same object, so a copy would still point at the
        // original; builtins() hands out a single static instance by reference.
        for (ClassDescription* d : {&array, &string, &number, &integer, &boolean}) d->base = &object;
        object.create = [] { return std::make_shared<nlohmann::ordered_json>(nlohmann::ordered_json::object()); };
        array.create = [] { return std::make_shared<nlohmann::ordered_json>(nlohmann::ordered_json::array()); };
    }
};

const Builtins& builtins() {
    static const Builtins b;
    return b;
}

// Descriptions live as long as the program; the registry only points at them.
std::map<std::string, const ClassDescription*>& registry() {
    static std::map<std::string, const ClassDescription*> classes;
    return classes;
}

bool isWholeInt(const nlohmann::ordered_json& v) {
    // Unsigned is tested first because is_number_integer() is true for unsigned values too, and a
    // huge one would not fit int64_t.
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= 2147483647u;
    if (v.is_number_integer()) {
        auto n = v.get<int64_t>();
        return n >= -2147483648LL && n <= 2147483647LL;
    }
    if (v.is_number_float()) {
        double n = v.get<double>();
        // A float without a fraction counts as whole: 3.0 passes and 3.5 does not. NaN fails
        // because it equals nothing, infinity because of the range.
        return std::trunc(n) == n && n >= -2147483648.0 && n <= 2147483647.0;
    }
    return false;
}

}  // namespace

std::string ClassDescription::localName() const {
    // "a.b::C" gives "C"; a name without "::" is returned whole.
    auto at = qualifiedName.rfind("::");
    return at == std::string::npos ? qualifiedName : qualifiedName.substr(at + 2);
}

bool ClassDescription::is(const ClassDescription& other) const {
    for (const ClassDescription* c = this; c; c = c->base) {
        if (c == &other) return true;
    }
    return false;
}

// A second description with the same qualified name replaces the first.
void ClassRegistry::add(const ClassDescription& description) { registry()[description.qualifiedName] = &description; }

const ClassDescription* ClassRegistry::find(const std::string& name) {
    if (name == "*") return &object();
    if (const ClassDescription* b = builtin(name)) return b;
    auto& classes = registry();
    if (auto it = classes.find(name); it != classes.end()) return it->second;
    // "a.b.C" is the dotted spelling of "a.b::C".
    if (auto dot = name.rfind('.'); dot != std::string::npos && name.find("::") == std::string::npos) {
        if (auto it = classes.find(name.substr(0, dot) + "::" + name.substr(dot + 1)); it != classes.end()) {
            return it->second;
        }
    }
    const ClassDescription* byLocal = nullptr;
    for (const auto& [qualified, d] : classes) {
        if (d->localName() != name) continue;
        if (byLocal) return nullptr;  // two classes share the local name: only the full name says which
        byLocal = d;
    }
    return byLocal;
}

const ClassDescription& ClassRegistry::object() { return builtins().object; }

const ClassDescription* ClassRegistry::builtin(const std::string& localName) {
    const Builtins& b = builtins();
    for (const ClassDescription* d : {&b.object, &b.array, &b.string, &b.number, &b.integer, &b.boolean}) {
        if (d->qualifiedName == localName) return d;
    }
    return nullptr;
}

const ClassDescription* classOf(const Value& value) {
    // A handle to a class itself gives that class, just as a handle to one of its objects does.
    if (const auto* d = std::get_if<Described>(&value)) return d->cls;
    const auto* v = std::get_if<nlohmann::ordered_json>(&value);
    if (!v || v->is_null()) return nullptr;
    const Builtins& b = builtins();
    if (v->is_boolean()) return &b.boolean;
    if (v->is_number()) return isWholeInt(*v) ? &b.integer : &b.number;
    if (v->is_string()) return &b.string;
    if (v->is_array()) return &b.array;
    return &b.object;
}

bool isInstanceOf(const Value& value, const ClassDescription& type) {
    const ClassDescription* cls = classOf(value);
    // Nothing and JSON null are instances of no type, not even Object.
    if (!cls) return false;
    if (cls->is(type)) return true;
    // A whole number is a Number too.
    return cls == &builtins().integer && &type == &builtins().number;
}

}  // namespace pm
