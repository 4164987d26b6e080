#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "support/utils/Described.h"

namespace pm {

enum class FieldType { Flag, Int, Text };

// One public field of a record: its name (also its key in JSON) and where it lives. A record
// type publishes its table, in declaration order, through a free function `fieldsOf(const Record&)`
// in its own namespace giving a range of these.
template <class Record>
struct FieldInfo {
    const char* name;
    std::variant<bool Record::*, int32_t Record::*, std::string Record::*> member;

    FieldType type() const { return static_cast<FieldType>(member.index()); }
};

// What the description of a class says once its bases are taken in: the form every enumeration
// below reads, cached per class.
struct TypeInfo {
    struct Property {
        std::string name;
        std::string type;
        bool readonly = false;
        const PropertyDescription* description = nullptr;
    };
    std::string qualifiedName;
    std::vector<std::string> methods;
    // Accessors first, then variables, each in declaration order (a base's before its subclass's).
    std::vector<Property> properties;
    nlohmann::ordered_json metadata = nlohmann::ordered_json::object();
    // Property metadata by property name.
    std::map<std::string, nlohmann::ordered_json> propertyMetadata;
};

// Field enumeration and assignment by name over a record's field table, with the conversions of
// the configuration JSON; and the same enumeration, paths and class lookups over described
// objects. Failures are lines on the "REF" channel of the debug log and give nothing.
class ReflectUtil {
public:
    // A new name-to-value map of every field in declaration order: flags as JSON booleans, ints as
    // numbers, texts as strings. Every field is a writable variable, so `writableOnly` leaves none out.
    template <class Record>
    static nlohmann::ordered_json getPropertyList(const Record& record, bool writableOnly = false) {
        (void)writableOnly;
        nlohmann::ordered_json list = nlohmann::ordered_json::object();
        for (const auto& field : fieldsOf(record)) {
            std::visit([&](auto member) { list[field.name] = record.*member; }, field.member);
        }
        return list;
    }

    // Assigns `value`, converted to the field's type, to the field `name`; false when the record
    // has no such field (nothing changes).
    template <class Record>
    static bool setProperty(Record& record, std::string_view name, const nlohmann::json& value) {
        for (const auto& field : fieldsOf(record)) {
            if (name != field.name) continue;
            std::visit([&](auto member) { assign(record.*member, value); }, field.member);
            return true;
        }
        return false;
    }

    // Assigns every member of `object` whose name is a field; other members are ignored, and a
    // value that is not an object changes nothing. Gives the number of fields assigned.
    template <class Record>
    static int applyObject(Record& record, const nlohmann::json& object) {
        if (!object.is_object()) return 0;
        int assigned = 0;
        for (const auto& field : fieldsOf(record)) {
            auto it = object.find(field.name);
            if (it == object.end()) continue;
            std::visit([&](auto member) { assign(record.*member, *it); }, field.member);
            ++assigned;
        }
        return assigned;
    }

    // The truth of a value: false, 0, null and "" are false; everything else is true, the string
    // "false", empty objects and empty arrays included.
    static bool toFlag(const nlohmann::json& value);
    // A number cut toward zero and held to the 32-bit range (beyond it: the nearest end). true is 1
    // and false 0; a string converts when its whole text, white space around it allowed, is a JSON
    // number; every other value (null, objects, arrays, other strings) is 0.
    static int32_t toInt(const nlohmann::json& value);
    // A string as it is; any other value as its compact JSON text ("null", "true", "12", "1.5",
    // object members in name order).
    static std::string toText(const nlohmann::json& value);

    // --- Over described objects and classes (a class: its static properties) ---

    // A new map from each property name to its current value; `writableOnly` leaves read-only
    // properties out. An object-valued property shows as "[object Local]", an empty one as null.
    static nlohmann::ordered_json getPropertyList(const Described& object, bool writableOnly = false);
    // Method name -> the method bound to the object.
    using BoundMethod = std::function<Value(const std::vector<Value>&)>;
    static std::map<std::string, BoundMethod> getMethodList(const Described& object);
    // The property names (an array), or with `writableOnly` a map from each writable property to its type.
    static nlohmann::ordered_json getPropertyTypeList(const Described& object, bool writableOnly = false);
    // The property's type; "" when the class has no such property.
    static std::string getTypeByProperty(const Described& object, const std::string& name);
    // The metadata of the class (no property) or of one property: every tag, or only `tagName`, as
    // the tags are written: [{"name": tag, "args": [{"key": k, "value": v}, ...]}, ...].
    static nlohmann::ordered_json getMetaData(const Described& object, const std::string& property = "",
                                              const std::string& tagName = "");
    // The same as {tag: {key: value}}, or with `tagName` that tag's {key: value} (null without it).
    static nlohmann::ordered_json getMetaDataObject(const Described& object, const std::string& property = "",
                                                    const std::string& tagName = "");
    // The class of an instance, or the class itself.
    static const ClassDescription* getClass(const Value& x);
    // The class named by a string ("ns::Local", "ns.Local", "Local", "*" for the generic object
    // type); logs on "REF" and gives null when no class has that name.
    static const ClassDescription* getClass(const std::string& name);
    static const ClassDescription* getClass(const char* name) { return getClass(std::string(name)); }
    struct QName {
        std::string uri;
        std::string localName;
    };
    // The class's namespace and local name, split at "::".
    static QName getQName(const Value& object);
    // The description with the bases taken in, worked out once per class.
    static std::shared_ptr<const TypeInfo> describeType(const ClassDescription& cls);
    // Forgets one cached description, or all of them when no class is given.
    static void clearDescribeTypeCache(const ClassDescription* cls = nullptr);
    // Resolves a dotted path: "ns::Class.rest" or a first segment starting with B..Y start from that
    // class; then each segment (split at "[", "]" and ".", empty ones skipped) is a property or, when
    // numeric, a child (display containers) or array index. A missing root on the way gives nothing;
    // a property the class lacks logs "反射失败！ReflectManager.eval() ..." on "REF" and gives nothing.
    static Value eval(const std::string& path, const Value& root = {});
    // The property `name` of a described object or class, or the member of a plain map; nothing,
    // without a line, when there is none.
    static Value getValue(const Value& object, const std::string& name);
    // Assigns `value` to a writable property of a described object; false (and a "REF" line) when
    // there is no such property or it is read-only.
    static bool setValue(const Described& object, const std::string& name, const nlohmann::ordered_json& value);

    // A value converted to the field's type and stored there: the conversions above for flags,
    // ints and texts; a number as it is for the fractional fields, and 0 for any other value.
    static void assign(bool& field, const nlohmann::json& value) { field = toFlag(value); }
    static void assign(int32_t& field, const nlohmann::json& value) { field = toInt(value); }
    static void assign(int64_t& field, const nlohmann::json& value) { field = toInt(value); }
    static void assign(std::string& field, const nlohmann::json& value) { field = toText(value); }
    static void assign(double& field, const nlohmann::json& value) { field = value.is_number() ? value.get<double>() : 0.0; }
    static void assign(float& field, const nlohmann::json& value) { field = value.is_number() ? value.get<float>() : 0.0f; }
};

}  // namespace pm
