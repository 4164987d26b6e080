/*
 * Reads the JSON layout files into a book of scenes, inventory slots, persistent objects, things
 * and picture meanings, and answers lookups from it. loadAll takes the file names from the index
 * and hands the text to loadText, which checks a section, builds it in local values and then moves
 * it into the book. Objects are parsed recursively with their children, and a bad entry travels up
 * as an error text until loadText logs it and returns false. Lookups return pointers and
 * references into the book's own storage, so loading has to be finished before they are taken and
 * kept.
 */
#include "game/engine/Layout.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/Services.h"
#include "support/utils/Log.h"

namespace pm {

using nlohmann::json;

namespace {

// An unknown name leaves `out` unchanged and returns false, which the caller reports together with
// the object's name.
bool parseKind(const std::string& s, ObjectKind& out) {
    static const std::map<std::string, ObjectKind> kinds = {
        {"picture", ObjectKind::Picture}, {"text", ObjectKind::Text},   {"button", ObjectKind::Button},
        {"hotspot", ObjectKind::Hotspot}, {"dial", ObjectKind::Dial},   {"clip", ObjectKind::Clip},
        {"slot", ObjectKind::Slot},       {"panel", ObjectKind::Panel},
    };
    auto it = kinds.find(s);
    if (it == kinds.end()) return false;
    out = it->second;
    return true;
}

uint32_t parseColor(const std::string& s, uint32_t fallback) {
    // "#RRGGBB" or "#RRGGBBAA"
    if (s.size() != 7 && s.size() != 9) return fallback;
    if (s[0] != '#') return fallback;
    try {
        uint32_t v = static_cast<uint32_t>(std::stoul(s.substr(1), nullptr, 16));
        // The result is laid out as RRGGBBAA. Six digits are shifted up and made opaque, so
        // "#FF8000" becomes 0xFF8000FF, while eight digits already carry their alpha and are kept
        // as read.
        return s.size() == 7 ? (v << 8) | 0xFF : v;
    } catch (...) {
        return fallback;
    }
}

// A clue: {"step": ID, "values": [N, ...]}.
bool parseClue(const json& c, std::string& step, std::vector<int>& values) {
    // value() throws on anything but an object, so that test comes first. A missing member yields
    // a null value, which fails the type test just like a member of the wrong type.
    if (!c.is_object() || !c.value("step", json()).is_string() || !c.value("values", json()).is_array()) return false;
    for (const json& v : c["values"]) {
        if (!v.is_number_integer()) return false;
        values.push_back(v.get<int>());
    }
    // `step` is written only after the whole list has passed, but `values` may already hold some
    // numbers when the result is false.
    step = c["step"].get<std::string>();
    return !values.empty();
}

// Declared ahead because the two functions call each other: the fields of an object include
// children, which go back through parseObject.
bool parseObjectFields(const json& j, ObjectLayout& out, std::string& error);

// One placed object; a member of the wrong type is an error naming the object, never an exception.
bool parseObject(const json& j, ObjectLayout& out, std::string& error) {
    // The exception is caught at the innermost object, so a wrong member in a child is reported
    // under the child's name, not its parent's.
    try {
        return parseObjectFields(j, out, error);
    } catch (const json::exception& e) {
        error = "object " + (out.name.empty() ? std::string("without a name") : out.name) +
                " has a member of the wrong type (" + e.what() + ")";
        return false;
    }
}

bool parseObjectFields(const json& j, ObjectLayout& out, std::string& error) {
    if (!j.is_object()) {
        error = "an object entry is not a JSON object";
        return false;
    }
    // The name is read before the other members so that the error messages further down can use
    // it.
    out.name = j.value("name", "");
    std::string kind = j.value("kind", "picture");
    if (!parseKind(kind, out.kind)) {
        error = "object " + out.name + " has unknown kind " + kind;
        return false;
    }
    // Mixing a member with a temporary makes the conditional yield a copy, and binding it to a
    // const reference keeps that copy alive. A missing rect becomes null and fails the array test.
    const json& r = j.contains("rect") ? j["rect"] : json();
    if (!r.is_array() || r.size() != 4 || !r[0].is_number() || !r[1].is_number() || !r[2].is_number() ||
        !r[3].is_number()) {
        error = "object " + out.name + " needs rect [x, y, w, h]";
        return false;
    }
    out.rect = {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
    if (j.contains("looks")) {
        if (!j["looks"].is_array()) {
            error = "object " + out.name + " has looks that are not a list";
            return false;
        }
        // An entry that is not a string is kept as an empty name rather than dropped, so the looks
        // after it keep their numbers: in ["a", null, "b"], "b" stays look 3.
        for (const json& look : j["looks"]) out.looks.push_back(look.is_string() ? look.get<std::string>() : "");
    } else if (j.contains("picture") && j["picture"].is_string()) {
        // A single picture is look 1 of a list of one, so pictureOf() needs no separate case.
        out.looks.push_back(j["picture"].get<std::string>());
    }
    out.visible = j.value("visible", true);
    out.alpha = j.value("alpha", 1.0f);
    if (j.contains("text")) {
        const json& t = j["text"];
        if (t.is_string()) {
            // Plain text is filed under "en", the language textFor() falls back to, so it serves
            // as the text for the other languages too.
            out.texts["en"] = t.get<std::string>();
        } else if (t.is_object()) {
            for (auto it = t.begin(); it != t.end(); ++it) {
                if (it->is_string()) out.texts[it.key()] = it->get<std::string>();
            }
        }
    }
    out.fontSize = j.value("size", 20.0f);
    // The colour already in `out` is the fallback, so a missing or malformed value keeps the
    // default.
    out.color = parseColor(j.value("color", ""), out.color);
    std::string align = j.value("align", "center");
    out.align = align == "left" ? TextAlign::Left : align == "right" ? TextAlign::Right : TextAlign::Center;
    out.bold = j.value("bold", false);
    out.stopAt = j.value("stopAt", 0);
    out.autoplay = j.value("autoplay", false);
    out.frames = std::clamp(j.value("frames", 0), 0, 10000);
    if (j.contains("track")) {
        const json& t = j["track"];
        if (!t.is_array()) {
            error = "object " + out.name + " needs track [[look, dx, dy, alpha], ...]";
            return false;
        }
        for (const json& k : t) {
            if (!k.is_array() || k.size() != 4 || !k[0].is_number_integer() || !k[1].is_number() ||
                !k[2].is_number() || !k[3].is_number()) {
                error = "object " + out.name + " needs track [[look, dx, dy, alpha], ...]";
                return false;
            }
            ObjectLayout::Key key{k[0].get<int>(), k[1].get<float>(), k[2].get<float>(), k[3].get<float>()};
            // Looks must rise strictly, because keyAt() searches the keys in order and divides by
            // the difference between neighbouring looks, which would be zero for a repeated look.
            if (!out.track.empty() && key.look <= out.track.back().look) {
                error = "object " + out.name + " has track looks out of order";
                return false;
            }
            out.track.push_back(key);
        }
    }
    if (j.contains("lookFrom")) {
        if (!j["lookFrom"].is_string()) {
            error = "object " + out.name + " needs lookFrom as a variable name";
            return false;
        }
        out.lookFrom = j["lookFrom"].get<std::string>();
    }
    if (j.contains("lookWhen")) {
        const json& w = j["lookWhen"];
        bool ok = w.is_array();
        // When the member is not a list, an empty array is walked instead, so the loop is skipped
        // and the single error below covers both a wrong outer type and a wrong pair.
        for (const json& pair : ok ? w : json::array()) {
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_number_integer()) {
                ok = false;
                break;
            }
            out.lookWhen.emplace_back(pair[0].get<std::string>(), pair[1].get<int>());
        }
        if (!ok) {
            error = "object " + out.name + " needs lookWhen [[variable, look], ...]";
            return false;
        }
    }
    if (j.contains("clue") && !parseClue(j["clue"], out.clueStep, out.clueValues)) {
        error = "object " + out.name + " needs clue {\"step\": ID, \"values\": [N, ...]}";
        return false;
    }
    if (j.contains("within")) {
        if (!j["within"].is_string()) {
            error = "object " + out.name + " needs within as an object name";
            return false;
        }
        out.within = j["within"].get<std::string>();
    }
    if (j.contains("hit")) {
        const json& h = j["hit"];
        bool numbers = h.is_array() && h.size() == 4 && std::all_of(h.begin(), h.end(), [](const json& v) { return v.is_number(); });
        Rect hit = numbers ? Rect{h[0].get<float>(), h[1].get<float>(), h[2].get<float>(), h[3].get<float>()} : Rect{};
        // `hit` is measured from the object's own corner, not the canvas. For rect [100, 50, 80,
        // 40], a hit of [10, 5, 60, 30] fits, while repeating [100, 50, 80, 40] is refused because
        // it lies outside 80 by 40.
        if (!numbers || hit.w <= 0 || hit.h <= 0 || !Rect{0, 0, out.rect.w, out.rect.h}.containsRect(hit)) {
            error = "object " + out.name + " needs hit [x, y, w, h] inside its rect";
            return false;
        }
        out.hasHit = true;
        out.hit = hit;
    }
    if (j.contains("showAt")) {
        const json& at = j["showAt"];
        if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number()) {
            error = "object " + out.name + " needs showAt [x, y]";
            return false;
        }
        out.hasShowAt = true;
        out.showAt = {at[0].get<float>(), at[1].get<float>()};
    }
    if (j.contains("children")) {
        for (const json& c : j["children"]) {
            ObjectLayout child;
            // One bad child fails the whole object, and through parseObjects the whole list.
            if (!parseObject(c, child, error)) return false;
            out.children.push_back(std::move(child));
        }
    }
    return true;
}

// On failure `out` keeps the entries read so far. The callers here pass a local list and drop it,
// so a half-read list does not reach the book.
bool parseObjects(const json& list, std::vector<ObjectLayout>& out, std::string& error) {
    if (!list.is_array()) {
        error = "objects must be a list";
        return false;
    }
    for (const json& j : list) {
        ObjectLayout entry;
        if (!parseObject(j, entry, error)) return false;
        out.push_back(std::move(entry));
    }
    return true;
}

// Searches depth first: an entry, then its children, then the next sibling. With duplicate names
// the first in that order wins.
const ObjectLayout* findIn(const std::vector<ObjectLayout>& entries, const std::string& name) {
    for (const ObjectLayout& s : entries) {
        if (s.name == name) return &s;
        if (const ObjectLayout* child = findIn(s.children, name)) return child;
    }
    return nullptr;
}

// A parent is visited before its children, which are reported under the same scene number.
void visitAll(int scene, const std::vector<ObjectLayout>& entries,
              const std::function<void(int, const ObjectLayout&)>& visit) {
    for (const ObjectLayout& s : entries) {
        visit(scene, s);
        visitAll(scene, s.children, visit);
    }
}

// The set removes duplicates across calls, so several lists can be gathered into one result. With
// onCanvasOnly, an entry off the canvas is skipped together with its children, whatever their own
// rects say.
void collectPictures(const std::vector<ObjectLayout>& entries, std::set<std::string>& out, bool onCanvasOnly = false) {
    for (const ObjectLayout& s : entries) {
        // An object placed off the canvas only comes on when something brings it there (a panel, a hint).
        if (onCanvasOnly && !s.rect.touchesCanvas()) continue;
        for (const std::string& p : s.looks) {
            if (!p.empty()) out.insert(p);
        }
        collectPictures(s.children, out, onCanvasOnly);
    }
}

}  // namespace

const std::string& ObjectLayout::textFor(const std::string& language) const {
    // The empty string is static because a reference is returned and must stay valid after the
    // call.
    static const std::string none;
    auto it = texts.find(language);
    if (it == texts.end()) it = texts.find("en");
    return it == texts.end() ? none : it->second;
}

const std::string& ObjectLayout::pictureOf(int look) const {
    static const std::string none;
    if (looks.empty()) return none;
    // Looks count from 1, and a number outside the list takes the nearest end: with three looks, 0
    // gives the first and 5 gives the third.
    return looks[std::clamp(look, 1, static_cast<int>(looks.size())) - 1];
}

// Gives the offset and alpha for a look. Before the first key and after the last one the end key
// holds as it is, including its own look number, and an empty track gives a default key.
ObjectLayout::Key ObjectLayout::keyAt(int look) const {
    if (track.empty()) return {};
    if (look <= track.front().look) return track.front();
    for (size_t i = 1; i < track.size(); ++i) {
        const Key& a = track[i - 1];
        const Key& b = track[i];
        if (look > b.look) continue;
        // Here `b` is the first key at or after `look`, so the fraction lies above 0 and up to 1.
        // Between keys (1, 0, 0, 1) and (5, 40, 0, 0), look 2 gives t = 0.25, so dx is 10 and
        // alpha 0.75. The casts matter, since integer division would give 0.
        float t = static_cast<float>(look - a.look) / static_cast<float>(b.look - a.look);
        return {look, a.dx + (b.dx - a.dx) * t, a.dy + (b.dy - a.dy) * t, a.alpha + (b.alpha - a.alpha) * t};
    }
    return track.back();
}

// Sections are stored one after another, so when a later one fails the result is false but the
// earlier ones are already in the book. What happens to repeats differs: persistent objects add up
// across files, a repeated level, picture or scene replaces the earlier entry, and a thing already
// in the book is an error.
bool LayoutBook::loadText(const std::string& text, const std::string& fileName) {
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so ends in the same error as a wrong top level.
    json doc = json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        Log::error("layout", fileName, "is not a JSON object");
        return false;
    }
    std::string error;
    try {
        if (doc.contains("persistent")) {
            std::vector<ObjectLayout> entries;
            if (!parseObjects(doc["persistent"], entries, error)) throw std::runtime_error(error);
            for (auto& s : entries) persistent_.push_back(std::move(s));
        }
        if (doc.contains("slots")) {
            const json& slots = doc["slots"];
            int level = slots.value("level", 0);
            std::vector<ObjectLayout> entries;
            if (level < 1 || level > 10 || !parseObjects(slots.value("objects", json::array()), entries, error)) {
                // A level out of range stops the test before parsing, so `error` is still empty
                // and the level message is used; otherwise the parser's own text is passed on.
                throw std::runtime_error(error.empty() ? "slots need a level 1 to 10" : error);
            }
            slots_[level] = std::move(entries);
        }
        if (doc.contains("things")) {
            const json& things = doc["things"];
            if (!things.is_object()) throw std::runtime_error("things must be an object");
            std::vector<ThingLayout> parsed;
            for (auto it = things.begin(); it != things.end(); ++it) {
                ThingLayout thing;
                thing.name = it.key();
                // A thing without states is refused as well as one that is not an object.
                bool ok = it->is_object() && !it->empty();
                // `ok` is tested before the iterators are compared, so the default-built iterator
                // of a bad entry is never used.
                for (auto st = ok ? it->begin() : json::const_iterator(); ok && st != it->end(); ++st) {
                    if (!st->is_string()) ok = false;
                    else thing.states.emplace_back(st.key(), st->get<std::string>());
                }
                if (!ok) throw std::runtime_error("thing " + thing.name + " needs states {name: condition, ...}");
                if (things_.count(thing.name)) throw std::runtime_error("thing " + thing.name + " is declared twice");
                // Things are gathered first and stored after the loop, so an error in one of them
                // leaves none of this section in the book.
                parsed.push_back(std::move(thing));
            }
            // The level is the file's: the slots' level, else the level of its first room scene.
            int fileLevel = doc.contains("slots") && doc["slots"].is_object() ? doc["slots"].value("level", 0) : 0;
            for (ThingLayout& thing : parsed) {
                thing.level = fileLevel;
                std::string name = thing.name;
                things_[name] = std::move(thing);
            }
        }
        if (doc.contains("pictures")) {
            const json& pictures = doc["pictures"];
            if (!pictures.is_object()) throw std::runtime_error("pictures must be an object");
            for (auto it = pictures.begin(); it != pictures.end(); ++it) {
                std::map<std::string, std::string> shows;
                bool ok = it->is_object();
                for (auto st = ok ? it->begin() : json::const_iterator(); ok && st != it->end(); ++st) {
                    if (!st->is_string()) ok = false;
                    else shows[st.key()] = st->get<std::string>();
                }
                if (!ok) throw std::runtime_error("picture " + it.key() + " needs {thing: state, ...}");
                pictureShows_[it.key()] = std::move(shows);
            }
        }
        if (doc.contains("scenes")) {
            if (!doc["scenes"].is_object()) throw std::runtime_error("scenes must be an object");
            for (auto it = doc["scenes"].begin(); it != doc["scenes"].end(); ++it) {
                SceneLayout scene;
                // A key that does not start with a number makes stoi throw, which the handler
                // below turns into a logged error for the file, as it does for a number outside 1
                // to 201.
                scene.scene = std::stoi(it.key());
                if (scene.scene < 1 || scene.scene > 201) throw std::runtime_error("scene out of range " + it.key());
                scene.background = it->value("background", "");
                scene.hideSlots = it->value("hideSlots", false);
                if (it->contains("clue") && !parseClue((*it)["clue"], scene.clueStep, scene.clueValues)) {
                    throw std::runtime_error("scene " + it.key() + " needs clue {\"step\": ID, \"values\": [N, ...]}");
                }
                if (!parseObjects(it->value("objects", json::array()), scene.objects, error)) {
                    // Puts the scene number in front of the object's message, so the log line
                    // leads to both.
                    throw std::runtime_error("scene " + it.key() + ": " + error);
                }
                scenes_[scene.scene] = std::move(scene);
            }
        }
    } catch (const std::exception& e) {
        // JSON type errors also derive from std::exception, so a section or member of the wrong
        // type ends here too instead of leaving the function.
        Log::error("layout", fileName, e.what());
        return false;
    }
    return true;
}

// The order of the index matters, since a later file replaces scenes and slots of the same number.
// A file that cannot be read is logged and passed over, so the rest still load.
void LayoutBook::loadAll() {
    std::string text;
    if (!services().assets->readText("layout/index.json", text)) {
        Log::error("layout", "layout/index.json cannot be read");
        return;
    }
    json index = json::parse(text, nullptr, false);
    if (!index.is_array()) {
        Log::error("layout", "layout/index.json is not a list of files");
        return;
    }
    for (const json& entry : index) {
        if (!entry.is_string()) continue;
        std::string file = "layout/" + entry.get<std::string>();
        if (!services().assets->readText(file, text)) {
            Log::error("layout", file, "cannot be read");
            continue;
        }
        // The result can be ignored because loadText has already logged the reason.
        loadText(text, file);
    }
}

// Null when the book has no such scene, so callers must check before using it.
const SceneLayout* LayoutBook::scene(int number) const {
    auto it = scenes_.find(number);
    return it == scenes_.end() ? nullptr : &it->second;
}

// A level without slots gives a shared empty list, so callers can loop over the result without a
// check.
const std::vector<ObjectLayout>& LayoutBook::slots(int level) const {
    static const std::vector<ObjectLayout> none;
    auto it = slots_.find(level);
    return it == slots_.end() ? none : it->second;
}

// Returns the names sorted and without repeats, because they pass through a set.
std::vector<std::string> LayoutBook::allPictures() const {
    std::set<std::string> out;
    for (const auto& [n, s] : scenes_) {
        if (!s.background.empty()) out.insert(s.background);
        collectPictures(s.objects, out);
    }
    collectPictures(persistent_, out);
    for (const auto& [level, entries] : slots_) collectPictures(entries, out);
    return {out.begin(), out.end()};
}

std::vector<std::string> LayoutBook::picturesOf(int number, int level, bool onCanvasOnly) const {
    std::set<std::string> out;
    if (const SceneLayout* s = scene(number)) {
        if (!s->background.empty()) out.insert(s->background);
        collectPictures(s->objects, out, onCanvasOnly);
    }
    // The canvas filter applies only to the scene's own objects. Persistent objects and slots are
    // taken wherever they lie, since a slot can wait out of sight and be moved into a row during
    // play.
    collectPictures(persistent_, out, false);
    collectPictures(slots(level), out, false);
    return {out.begin(), out.end()};
}

bool LayoutBook::isPersistent(const std::string& name) const { return findIn(persistent_, name) != nullptr; }

// Looks in the scene, then the level's slots, then the persistent objects, including children. A
// scene number without a layout still finds names in the last two.
bool LayoutBook::has(int number, int level, const std::string& name) const {
    const SceneLayout* s = scene(number);
    return (s && findIn(s->objects, name)) || findIn(slots(level), name) || isPersistent(name);
}

// One name may be used in several scenes, so the result can hold several entries. Persistent
// objects are not among them, because forEachObject does not walk that list.
std::vector<const ObjectLayout*> LayoutBook::find(const std::string& name) const {
    std::vector<const ObjectLayout*> out;
    forEachObject([&](int, const ObjectLayout& o) {
        if (o.name == name) out.push_back(&o);
    });
    return out;
}

void LayoutBook::forEachObject(const std::function<void(int scene, const ObjectLayout&)>& visit) const {
    for (const auto& [number, s] : scenes_) visitAll(number, s.objects, visit);
    // Slots belong to no single scene and are reported as scene 0, which cannot clash with a real
    // one because loadText accepts numbers from 1.
    for (const auto& [level, entries] : slots_) visitAll(0, entries, visit);
}

}  // namespace pm
