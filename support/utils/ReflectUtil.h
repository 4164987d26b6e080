#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>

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

// Field enumeration and assignment by name over a record's field table, with the conversions of
// the configuration JSON.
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

private:
    static void assign(bool& field, const nlohmann::json& value) { field = toFlag(value); }
    static void assign(int32_t& field, const nlohmann::json& value) { field = toInt(value); }
    static void assign(std::string& field, const nlohmann::json& value) { field = toText(value); }
};

}  // namespace pm
