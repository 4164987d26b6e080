#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/utils/Described.h"

namespace pm {

// Small value operations shared by the library: plain values are JSON, enumerable objects are
// described (support/utils/Described.h).
class Util {
public:
    // True when both values serialise to the same bytes (member order counts). Meant for flat
    // records: the serialisation recurses.
    static bool equal(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b);
    // Percent-encodes every byte but the unreserved characters A-Z a-z 0-9 - . _ ~, so the text
    // stays one query value whatever it holds.
    static std::string encodeQueryValue(const std::string& text);

    // True when the value is an instance of any of the types; false for no types.
    static bool isIn(const Value& value, const std::vector<const ClassDescription*>& types);
    // Removes the first occurrence of `value` from a list, or the first member holding it from a
    // map; false when there was none (or the collection is neither).
    static bool remove(nlohmann::ordered_json& collection, const nlohmann::ordered_json& value);
    // A new map with a's members, then b's (b's value wins for a name both have).
    static nlohmann::ordered_json unionObject(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b);
    // `fn` applied to each element, the results in order.
    static std::vector<Value> doAll(const std::function<Value(const Value&)>& fn, const std::vector<Value>& list);
    // Instantiates `classOrObject` when it is a class (nothing when the class cannot be), then
    // assigns each member of `fields` to the property of that name (a property it lacks or cannot
    // write is logged on "REF" and skipped).
    static Described createObject(const Described& classOrObject, const nlohmann::ordered_json& fields);
    // Nothing, null, or a map, list or text with nothing in it; a described object with no properties.
    static bool isEmpty(const Value& object);
    // A deep copy: of a plain value its copy; of a described object a new instance of its class
    // with every writable property copied (nothing when the class cannot be instantiated).
    static Value clone(const Value& object);
    // The members of `from` copied one level deep into `to` (a new map when `to` is null).
    static nlohmann::ordered_json copy(const nlohmann::ordered_json& from, nlohmann::ordered_json to = nullptr);
    // Removes the node at `node` from its parent in `document`; false for the root or a node that
    // is not there.
    static bool removeXMLNote(nlohmann::ordered_json& document, const nlohmann::ordered_json::json_pointer& node);
};

}  // namespace pm
