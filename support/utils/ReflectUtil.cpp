/*
 * Turns described objects, classes and JSON values into names, values, types and metadata, and
 * walks dotted paths through them. Instance lookups go through describeType, which flattens a
 * class and its bases once and keeps the result in a cache shared by the whole unit, while static
 * properties are read straight from the class description. The helpers in the unnamed namespace do
 * the searching; eval splits a path and calls step for each segment, and step searches by name as
 * getValue and setValue do. The conversions at the end stand apart from the cache and give a
 * default for unfit input instead of throwing.
 */
#include "support/utils/ReflectUtil.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "support/debug/Debug.h"
#include "support/utils/ProcessState.h"

namespace pm {

namespace {

// A double holds both 32-bit limits exactly, so comparing against them loses nothing.
constexpr double kIntMin = std::numeric_limits<int32_t>::min();
constexpr double kIntMax = std::numeric_limits<int32_t>::max();

// Cuts toward zero, so 2.9 gives 2 and -2.9 gives -2. NaN must go first because it fails both
// range tests, and the limits must be checked before the cast because converting an out-of-range
// double to an integer is undefined behaviour.
int32_t cutToInt(double number) {
    if (std::isnan(number)) return 0;
    double cut = std::trunc(number);
    if (cut <= kIntMin) return std::numeric_limits<int32_t>::min();
    if (cut >= kIntMax) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(cut);
}

// The unsigned test has to come first: the library's is_number_integer is true for unsigned
// numbers too, and reading 18446744073709551615 as int64_t would give -1 instead of the upper
// limit.
int32_t numberToInt(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        auto n = value.get<uint64_t>();
        return n > static_cast<uint64_t>(kIntMax) ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(n);
    }
    if (value.is_number_integer()) {
        auto n = value.get<int64_t>();
        if (n < static_cast<int64_t>(kIntMin)) return std::numeric_limits<int32_t>::min();
        if (n > static_cast<int64_t>(kIntMax)) return std::numeric_limits<int32_t>::max();
        return static_cast<int32_t>(n);
    }
    return cutToInt(value.get<double>());
}

// A static inside the function is built on first use, so other units may ask for descriptions
// during their own static initialization. Keys are the addresses of class descriptions, which
// therefore must outlive their entries.
std::map<const ClassDescription*, std::shared_ptr<const TypeInfo>>& typeCache() {
    static std::map<const ClassDescription*, std::shared_ptr<const TypeInfo>> cache;
    return cache;
}

// The lambda captures nothing and so converts to the plain function pointer that ResetAtRestart
// takes; its address also serves as the registration key.
const ResetAtRestart kReset{[] { typeCache().clear(); }};

void logEvalFailure(const std::string& message) { Debug::trace("REF", "反射失败！ReflectManager.eval() " + message); }

// The properties an enumeration walks: the statics of a class, or the instance's described ones.
struct Walked {
    std::string name;
    std::string type;
    bool readonly;
    const PropertyDescription* description;
};

// Gives an empty list when there is no class, which lets the callers skip that check. For a class
// only its own statics are listed, not those of its bases. The description pointers lead into the
// class descriptions and not into the cached TypeInfo, so they stay good after the cache is
// cleared.
std::vector<Walked> walkedProperties(const Described& object) {
    std::vector<Walked> out;
    if (!object.cls) return out;
    if (object.isClass()) {
        for (const auto& p : object.cls->statics) out.push_back({p.name, p.type, p.readonly(), &p});
        return out;
    }
    // The loop reads the cached TypeInfo in place, and the cache entry keeps it alive; nothing in
    // the body may clear the cache.
    for (const auto& p : ReflectUtil::describeType(*object.cls)->properties) {
        out.push_back({p.name, p.type, p.readonly, p.description});
    }
    return out;
}

// The first match in walking order wins. Null stands both for an unknown name and for an object
// without a class.
const PropertyDescription* findProperty(const Described& object, const std::string& name) {
    for (const Walked& p : walkedProperties(object)) {
        if (p.name == name) return p.description;
    }
    return nullptr;
}

// JSON values are copied as they are, while a described object shrinks to a label such as "[object
// Hero]" and is not entered, so objects that refer to each other cannot cause endless recursion.
// An empty value, or a described one without a class, becomes JSON null.
nlohmann::ordered_json plainForm(const Value& v) {
    if (const auto* plain = std::get_if<nlohmann::ordered_json>(&v)) return *plain;
    if (const auto* d = std::get_if<Described>(&v)) {
        if (d->cls) return d->isClass() ? "[class " + d->cls->localName() + "]" : "[object " + d->cls->localName() + "]";
    }
    return nullptr;
}

// Tags as written: [{"name": tag, "args": [{"key": k, "value": v}]}].
nlohmann::ordered_json writtenForm(const nlohmann::ordered_json& tags, const std::string& tagName) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& [tag, args] : tags.items()) {
        if (!tagName.empty() && tag != tagName) continue;
        nlohmann::ordered_json written = {{"name", tag}, {"args", nlohmann::ordered_json::array()}};
        // Each inner pair starts with a string, so the library builds an object from the braces:
        // {"Bind": {"event": "x"}} ends as [{"name": "Bind", "args": [{"key": "event", "value":
        // "x"}]}].
        for (const auto& [key, value] : args.items()) written["args"].push_back({{"key", key}, {"value", value}});
        out.push_back(std::move(written));
    }
    return out;
}

// The pointer leads into the cached TypeInfo or the class description, so callers must copy from
// it before anything clears the cache. Null means that no tags were found; an instance property
// without tags counts as that too, since describeType stores only non-empty metadata.
const nlohmann::ordered_json* metadataOf(const Described& object, const std::string& property) {
    if (!object.cls) return nullptr;
    auto type = ReflectUtil::describeType(*object.cls);
    if (property.empty()) return &type->metadata;
    if (auto it = type->propertyMetadata.find(property); it != type->propertyMetadata.end()) return &it->second;
    // Statics are missing from the cached description, so a class is searched for them separately,
    // after the instance properties.
    if (object.isClass()) {
        for (const auto& p : object.cls->statics) {
            if (p.name == property) return &p.metadata;
        }
    }
    return nullptr;
}

bool isIndex(const std::string& segment) {
    // Nine digits reach 999999999 at most, so the std::stoul calls that follow cannot overflow; a
    // longer run of digits is treated as a name.
    if (segment.empty() || segment.size() > 9) return false;
    for (char c : segment) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// Dots and both brackets all end a segment and empty ones are dropped: "list[2].name" gives
// "list", "2", "name".
std::vector<std::string> segmentsOf(const std::string& rest) {
    std::vector<std::string> out;
    std::string current;
    for (char c : rest) {
        if (c == '.' || c == '[' || c == ']') {
            if (!current.empty()) out.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) out.push_back(std::move(current));
    return out;
}

// One step of a path from a present value; false when the class lacks the property (`why` says so).
bool step(Value& current, const std::string& segment, std::string& why) {
    if (auto* d = std::get_if<Described>(&current)) {
        // A numeric segment picks a child before any property of that name is tried. An index past
        // the end, or a container without childCount, gives an empty value and still counts as a
        // successful step, so nothing is logged.
        if (isIndex(segment) && d->cls->childAt && !d->isClass()) {
            size_t index = std::stoul(segment);
            size_t count = d->cls->childCount ? d->cls->childCount(d->object) : 0;
            current = index < count ? Value(d->cls->childAt(d->object, index)) : Value();
            return true;
        }
        const PropertyDescription* p = findProperty(*d, segment);
        if (!p) {
            why = "Property " + segment + " not found on " + d->cls->qualifiedName;
            return false;
        }
        // The getter runs to its end before the assignment replaces the value that d points into;
        // d must not be used afterwards.
        current = p->get(d->object);
        return true;
    }
    auto& plain = std::get<nlohmann::ordered_json>(current);
    if (plain.is_array()) {
        // Lists are open too: a name that is no index finds nothing.
        size_t index = isIndex(segment) ? std::stoul(segment) : plain.size();
        // The element is copied into a new Value first, because the assignment destroys the list
        // that holds it.
        current = index < plain.size() ? Value(plain[index]) : Value();
        return true;
    }
    if (plain.is_object()) {
        // Plain objects are open: a member nobody set is simply absent.
        auto it = plain.find(segment);
        current = it != plain.end() ? Value(*it) : Value();
        return true;
    }
    // What is left are strings, numbers and booleans, which have no members to step into.
    why = "Property " + segment + " not found on " + classOf(current)->qualifiedName;
    return false;
}

}  // namespace

nlohmann::ordered_json ReflectUtil::getPropertyList(const Described& object, bool writableOnly) {
    nlohmann::ordered_json list = nlohmann::ordered_json::object();
    for (const Walked& p : walkedProperties(object)) {
        if (writableOnly && p.readonly) continue;
        // Runs the property's getter, so listing an object executes its accessors.
        list[p.name] = plainForm(p.description->get(object.object));
    }
    return list;
}

// Walks from the class up to its bases, so the first method stored under a name is the most
// derived one. Each bound function holds the object's bare pointer and does not keep the object
// alive, so it must not be called after the object is gone.
std::map<std::string, ReflectUtil::BoundMethod> ReflectUtil::getMethodList(const Described& object) {
    std::map<std::string, BoundMethod> out;
    for (const ClassDescription* c = object.cls; c; c = c->base) {
        for (const auto& m : c->methods) {
            if (out.count(m.name)) continue;  // a subclass's method hides its base's
            void* self = object.object;
            auto call = m.call;
            out[m.name] = [self, call](const std::vector<Value>& arguments) { return call(self, arguments); };
        }
    }
    return out;
}

nlohmann::ordered_json ReflectUtil::getPropertyTypeList(const Described& object, bool writableOnly) {
    // The shape depends on the flag: a list of names without it, a name-to-type map with it.
    nlohmann::ordered_json out = writableOnly ? nlohmann::ordered_json::object() : nlohmann::ordered_json::array();
    for (const Walked& p : walkedProperties(object)) {
        if (!writableOnly) {
            out.push_back(p.name);
        } else if (!p.readonly) {
            out[p.name] = p.type;
        }
    }
    return out;
}

std::string ReflectUtil::getTypeByProperty(const Described& object, const std::string& name) {
    for (const Walked& p : walkedProperties(object)) {
        if (p.name == name) return p.type;
    }
    return "";
}

nlohmann::ordered_json ReflectUtil::getMetaData(const Described& object, const std::string& property,
                                                const std::string& tagName) {
    const nlohmann::ordered_json* tags = metadataOf(object, property);
    return tags ? writtenForm(*tags, tagName) : nlohmann::ordered_json::array();
}

nlohmann::ordered_json ReflectUtil::getMetaDataObject(const Described& object, const std::string& property,
                                                      const std::string& tagName) {
    const nlohmann::ordered_json* tags = metadataOf(object, property);
    // Without a tag name, a property with no metadata gives an empty object; with one, both a
    // missing property and a missing tag give null, so a caller can tell an absent tag from a tag
    // without arguments.
    if (tagName.empty()) return tags ? *tags : nlohmann::ordered_json::object();
    if (!tags) return nullptr;
    auto it = tags->find(tagName);
    return it != tags->end() ? *it : nlohmann::ordered_json(nullptr);
}

const ClassDescription* ReflectUtil::getClass(const Value& x) {
    if (const auto* d = std::get_if<Described>(&x)) return d->cls;
    return classOf(x);
}

const ClassDescription* ReflectUtil::getClass(const std::string& name) {
    const ClassDescription* cls = ClassRegistry::find(name);
    if (!cls) Debug::trace("REF", "反射类" + name + "失败！");
    return cls;
}

ReflectUtil::QName ReflectUtil::getQName(const Value& object) {
    const ClassDescription* cls = getClass(object);
    if (!cls) return {};
    // Searching from the right splits at the last separator: "a::b::C" gives "a::b" and "C", and a
    // name without one has an empty uri.
    auto at = cls->qualifiedName.rfind("::");
    if (at == std::string::npos) return {"", cls->qualifiedName};
    return {cls->qualifiedName.substr(0, at), cls->qualifiedName.substr(at + 2)};
}

std::shared_ptr<const TypeInfo> ReflectUtil::describeType(const ClassDescription& cls) {
    auto& cache = typeCache();
    if (auto it = cache.find(&cls); it != cache.end()) return it->second;
    std::vector<const ClassDescription*> chain;  // base first
    // Inserting at the front turns the walk from class to base into a base-first list.
    for (const ClassDescription* c = &cls; c; c = c->base) chain.insert(chain.begin(), c);
    auto info = std::make_shared<TypeInfo>();
    info->qualifiedName = cls.qualifiedName;
    // Two passes over the chain put accessors before variables. A base with variable a and
    // accessor b, and a subclass with accessor c, give b, c, a.
    for (bool accessors : {true, false}) {
        for (const ClassDescription* c : chain) {
            for (const auto& p : c->properties) {
                if (p.accessor != accessors) continue;
                // Stores the address of the property inside its class description, so that
                // description's property list must not be changed or moved while the entry is in
                // use.
                info->properties.push_back({p.name, p.type, p.readonly(), &p});
                if (!p.metadata.empty()) info->propertyMetadata[p.name] = p.metadata;
            }
        }
    }
    for (const ClassDescription* c : chain) {
        for (const auto& m : c->methods) {
            // An overridden method is listed once, at the place its base gave it.
            if (std::find(info->methods.begin(), info->methods.end(), m.name) == info->methods.end()) {
                info->methods.push_back(m.name);
            }
        }
    }
    // Class tags come from the class itself; those of its bases are not taken in.
    info->metadata = cls.metadata;
    cache[&cls] = info;
    return info;
}

// Callers that still hold a shared pointer from describeType keep their copy; only the next call
// builds a new one.
void ReflectUtil::clearDescribeTypeCache(const ClassDescription* cls) {
    if (cls) {
        typeCache().erase(cls);
    } else {
        typeCache().clear();
    }
}

Value ReflectUtil::eval(const std::string& path, const Value& root) {
    Value current = root;
    std::string rest = path;
    auto classRoot = [&](const std::string& name) {
        const ClassDescription* cls = getClass(name);
        current = cls ? Value(Described{cls, nullptr, nullptr}) : Value();
        return cls != nullptr;
    };
    if (auto sep = path.find("::"); sep != std::string::npos) {
        // Starts after the separator and ends the class name at the next dot: "ns::Main.stage.x"
        // gives the class "ns::Main" and the rest "stage.x". Without a dot the class itself is the
        // result.
        auto dot = path.find('.', sep + 2);
        if (!classRoot(path.substr(0, dot))) return {};
        rest = dot == std::string::npos ? "" : path.substr(dot + 1);
    } else if (!path.empty() && path[0] > 'A' && path[0] < 'Z') {
        auto end = path.find_first_of(".[");
        if (!classRoot(path.substr(0, end))) return {};
        // Keeps the dot or bracket at the front, which is harmless because segmentsOf skips the
        // empty segment before it.
        rest = end == std::string::npos ? "" : path.substr(end);
    }
    for (const std::string& segment : segmentsOf(rest)) {
        const auto* plain = std::get_if<nlohmann::ordered_json>(&current);
        // Checked before each step because step relies on a present value. With "a.b.c" and a null
        // b, the walk ends here without a log line; a null reached by the last segment is returned
        // as it is.
        if (isNothing(current) || (plain && plain->is_null())) return {};
        std::string why;
        if (!step(current, segment, why)) {
            logEvalFailure(why);
            return {};
        }
    }
    return current;
}

// Unlike eval it takes the name as one key, dots included, and a list or a simple value gives
// nothing.
Value ReflectUtil::getValue(const Value& object, const std::string& name) {
    if (const auto* d = std::get_if<Described>(&object)) {
        const PropertyDescription* p = d->cls ? findProperty(*d, name) : nullptr;
        return p ? p->get(d->object) : Value();
    }
    const auto* plain = std::get_if<nlohmann::ordered_json>(&object);
    if (plain && plain->is_object()) {
        if (auto it = plain->find(name); it != plain->end()) return Value(*it);
    }
    return {};
}

bool ReflectUtil::setValue(const Described& object, const std::string& name, const nlohmann::ordered_json& value) {
    const PropertyDescription* p = findProperty(object, name);
    // Both failures share one line, and the message tells them apart; with no class at all it
    // names "nothing".
    if (!p || p->readonly()) {
        Debug::trace("REF", "反射失败！ReflectManager.setValue() " + name +
                                (p ? " is read-only on " : " not found on ") +
                                (object.cls ? object.cls->qualifiedName : std::string("nothing")));
        return false;
    }
    p->set(object.object, value);
    return true;
}

bool ReflectUtil::toFlag(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
        case nlohmann::json::value_t::discarded:
            return false;
        case nlohmann::json::value_t::boolean:
            return value.get<bool>();
        case nlohmann::json::value_t::number_integer:
            return value.get<int64_t>() != 0;
        case nlohmann::json::value_t::number_unsigned:
            return value.get<uint64_t>() != 0;
        case nlohmann::json::value_t::number_float: {
            double n = value.get<double>();
            // NaN compares unequal to 0, so it needs its own test to count as false.
            return n != 0 && !std::isnan(n);
        }
        case nlohmann::json::value_t::string:
            return !value.get_ref<const std::string&>().empty();
        default:
            return true;
    }
}

int32_t ReflectUtil::toInt(const nlohmann::json& value) {
    if (value.is_number()) return numberToInt(value);
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (value.is_string()) {
        // The JSON grammar decides what counts as a number: no hex, no "inf" or "nan", and a
        // number too large for a double is no number at all.
        nlohmann::json number = nlohmann::json::parse(value.get_ref<const std::string&>(), nullptr, false);
        // Parsing with exceptions off gives a discarded value on bad text, which is not a number.
        // So " 12.7 " gives 12, "5000000000" gives 2147483647, and "12px", "+5" and "007" give 0.
        return number.is_number() ? numberToInt(number) : 0;
    }
    return 0;
}

std::string ReflectUtil::toText(const nlohmann::json& value) {
    // Returned before dump, which would add quotes and escapes.
    if (value.is_string()) return value.get<std::string>();
    // Strings inside an object or array come from a parsed text and are valid UTF-8; replacing
    // keeps a value built by hand from raising.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace pm
