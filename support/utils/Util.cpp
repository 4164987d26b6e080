/*
 * Compares, encodes, merges and clones values, working on JSON directly for plain ones and through
 * class descriptions for described objects. createObject makes instances with the class's create
 * function and assigns fields through ReflectUtil; clone calls it with no fields and then copies
 * the properties itself. Nothing is remembered between calls. remove and removeXMLNote change the
 * value they are given, while unionObject and copy return their result.
 */
#include "support/utils/Util.h"

#include <nlohmann/json.hpp>

#include "support/debug/Debug.h"
#include "support/utils/ReflectUtil.h"

namespace pm {

// The numbers 1 and 1.0 differ here, because CBOR encodes integers and floats differently,
// although == on the JSON values would find them equal.
bool Util::equal(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b) {
    // CBOR writes strings as their bytes, so no text can make the comparison fail or throw.
    return nlohmann::ordered_json::to_cbor(a) == nlohmann::ordered_json::to_cbor(b);
}

std::string Util::encodeQueryValue(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            // The high half of the byte comes first: a space, 0x20, becomes "%20", and a two-byte
            // UTF-8 letter becomes two such groups.
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

}  // namespace pm

namespace pm {

bool Util::isIn(const Value& value, const std::vector<const ClassDescription*>& types) {
    for (const ClassDescription* type : types) {
        if (type && isInstanceOf(value, *type)) return true;
    }
    return false;
}

bool Util::remove(nlohmann::ordered_json& collection, const nlohmann::ordered_json& value) {
    if (collection.is_array()) {
        for (auto it = collection.begin(); it != collection.end(); ++it) {
            if (*it == value) {
                // Erasing invalidates the iterator, so the loop must end here.
                collection.erase(it);
                return true;
            }
        }
    } else if (collection.is_object()) {
        for (auto it = collection.begin(); it != collection.end(); ++it) {
            if (it.value() == value) {
                collection.erase(it);
                return true;
            }
        }
    }
    return false;
}

nlohmann::ordered_json Util::unionObject(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // Taking b second lets it overwrite: {x:1, y:2} with {y:3, z:4} gives {x:1, y:3, z:4}, y
    // keeping its place. A side that is not a map adds nothing.
    for (const auto* side : {&a, &b}) {
        if (!side->is_object()) continue;
        for (const auto& [name, value] : side->items()) out[name] = value;
    }
    return out;
}

std::vector<Value> Util::doAll(const std::function<Value(const Value&)>& fn, const std::vector<Value>& list) {
    std::vector<Value> results;
    results.reserve(list.size());
    for (const Value& v : list) results.push_back(fn(v));
    return results;
}

Described Util::createObject(const Described& classOrObject, const nlohmann::ordered_json& fields) {
    // For an object this copies only the handle, so the fields below are written into the caller's
    // own instance.
    Described made = classOrObject;
    if (classOrObject.isClass()) {
        if (!classOrObject.cls->create) {
            Debug::trace("REF", "反射类" + classOrObject.cls->qualifiedName + "失败！");
            return {};
        }
        // owner keeps the new instance alive and object merely points at it, so object must not
        // outlive the owner.
        made.owner = classOrObject.cls->create();
        made.object = made.owner.get();
    }
    if (!made.cls || !fields.is_object()) return made;
    for (const auto& [name, value] : fields.items()) ReflectUtil::setValue(made, name, value);
    return made;
}

bool Util::isEmpty(const Value& object) {
    if (isNothing(object)) return true;
    if (const auto* d = std::get_if<Described>(&object)) {
        return !d->cls || ReflectUtil::getPropertyTypeList(*d).empty();
    }
    const auto& plain = std::get<nlohmann::ordered_json>(object);
    if (plain.is_null()) return true;
    if (plain.is_object() || plain.is_array()) return plain.empty();
    if (plain.is_string()) return plain.get_ref<const std::string&>().empty();
    // Numbers and booleans count as content, even 0 and false.
    return false;
}

Value Util::clone(const Value& object) {
    const auto* d = std::get_if<Described>(&object);
    if (!d) return object;
    if (d->isClass()) return object;
    // A description without an object asks createObject for a new instance; the result is empty
    // when the class has no create function.
    Described copy = createObject(Described{d->cls, nullptr, nullptr}, nlohmann::ordered_json::object());
    if (!copy) return {};
    for (const auto& p : ReflectUtil::describeType(*d->cls)->properties) {
        if (p.readonly) continue;
        // Only plain values can be written; an object-valued property keeps the new instance's own.
        Value v = p.description->get(d->object);
        if (const auto* plain = std::get_if<nlohmann::ordered_json>(&v)) p.description->set(copy.object, *plain);
    }
    return copy;
}

nlohmann::ordered_json Util::copy(const nlohmann::ordered_json& from, nlohmann::ordered_json to) {
    // `to` was taken by value, so the caller's map stays as it was unless the result is assigned
    // back. A `to` that is not a map is dropped.
    if (!to.is_object()) to = nlohmann::ordered_json::object();
    if (!from.is_object()) return to;
    for (const auto& [name, value] : from.items()) to[name] = value;
    return to;
}

bool Util::removeXMLNote(nlohmann::ordered_json& document, const nlohmann::ordered_json::json_pointer& node) {
    // contains must come first: operator[] on a mutable document would create the missing members
    // on the way to the parent.
    if (node.empty() || !document.contains(node)) return false;
    nlohmann::ordered_json& parent = document[node.parent_pointer()];
    const std::string& last = node.back();
    if (parent.is_object()) return parent.erase(last) == 1;
    if (parent.is_array()) {
        // contains has already turned down "-" and indexes past the end, so stoul gets a valid
        // number: for "/a/2" the third element goes.
        parent.erase(parent.begin() + static_cast<std::ptrdiff_t>(std::stoul(last)));
        return true;
    }
    return false;
}

}  // namespace pm
