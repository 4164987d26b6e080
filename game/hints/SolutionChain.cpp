/*
 * Reads a level's solution from JSON text and fills in the steps that only point at a row of the
 * level's tables. Parsing goes areas first, then steps, because a step's area is looked up in the
 * chain built so far. A step is either written out whole or names an item to take or use; for the
 * second form parsing keeps just a reference, and derive later finds the one matching row and
 * copies its data in. The first fault ends either pass with a message and leaves the chain partly
 * filled, so a chain that failed must not be used.
 */
#include "game/hints/SolutionChain.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "platform/common/NumberText.h"
#include "platform/common/OutsideJson.h"

namespace pm {

using nlohmann::json;

// The result refers into `texts` or to a static empty string, so it must not outlive `texts`.
const std::string& textIn(const Texts& texts, const std::string& language) {
    static const std::string none;
    auto it = texts.find(language);
    if (it == texts.end()) it = texts.find("en");
    return it == texts.end() ? none : it->second;
}

namespace {

// Every language the game's texts come in: a text missing one would show English there.
constexpr const char* kLanguages[] = {"en", "zh-CN", "zh-TW", "ru", "it"};

// A missing name arrives here as JSON null and fails the object test. Languages outside kLanguages
// are ignored, and on failure `out` may already hold the languages before the faulty one.
bool parseTexts(const json& j, Texts& out, const std::string& what, std::string& error) {
    if (!j.is_object()) {
        error = what + " needs a name in every language";
        return false;
    }
    for (const char* language : kLanguages) {
        auto it = j.find(language);
        if (it == j.end() || !it->is_string() || it->get<std::string>().empty()) {
            error = what + " has no " + language + " name";
            return false;
        }
        out[language] = it->get<std::string>();
    }
    return true;
}

// An absent field succeeds and leaves `out` as it was, so optional conditions need no test at the
// call; a field that must be there is checked by the caller.
bool parseCondition(const json& step, const char* field, Condition& out, const std::string& what,
                    std::string& error) {
    auto it = step.find(field);
    if (it == step.end()) return true;
    if (!it->is_string()) {
        error = what + ": " + field + " must be a text";
        return false;
    }
    std::string why;
    if (!Condition::parse(it->get<std::string>(), out, why)) {
        error = what + ": " + field + " " + why;
        return false;
    }
    return true;
}

// Matches the exact spelling, so "Take" is refused; `out` keeps its value when nothing matches.
bool parseKind(const std::string& s, HintStep::Kind& out) {
    static const std::map<std::string, HintStep::Kind> kinds = {
        {"take", HintStep::Kind::Take}, {"open", HintStep::Kind::Open}, {"use", HintStep::Kind::Use},
        {"code", HintStep::Kind::Code}, {"look", HintStep::Kind::Look},
    };
    auto it = kinds.find(s);
    if (it == kinds.end()) return false;
    out = it->second;
    return true;
}

// A text member, or "" when it is missing or of another type: the callers then name the field.
std::string textOf(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The type test comes first because get<int>() throws on a text or null. 201 passes, 202 does not,
// and 5.0 is refused as a float.
bool isScene(const json& j) { return j.is_number_integer() && j.get<int>() >= 1 && j.get<int>() <= 201; }

bool parseActions(const json& j, HintStep& out, const std::string& what, std::string& error) {
    // value() returns a copy, and binding it to a const reference keeps that copy alive to the end
    // of the function. A missing list becomes null and is reported like one of the wrong type.
    const json& actions = j.value("actions", json());
    if (!actions.is_array() || actions.empty()) {
        error = what + " needs a list of actions";
        return false;
    }
    for (const json& a : actions) {
        if (!a.is_string() || a.get<std::string>().empty()) {
            error = what + " has an action that is no runner line";
            return false;
        }
        out.actions.push_back(a.get<std::string>());
    }
    return true;
}

// Items start at 1, which leaves 0 free to mean "select nothing" in HintStep::select.
bool isItem(const json& j) { return j.is_number_integer() && j.get<int>() >= 1 && j.get<int>() <= 57; }

// A step that names its row: "take": N or "use": N, with "at" where the item has several rows and
// "scene" where the row does not fix one. The rest comes from the row.
bool parseRowStep(const json& j, HintStep& out, const std::string& what, std::string& error) {
    bool take = j.contains("take");
    if (take && j.contains("use")) {
        error = what + " both takes and uses an item";
        return false;
    }
    // The caller comes here only when one of the two keys is present, so without "take" there is a
    // "use" to read; operator[] on a const object must not be given a missing key.
    const json& item = take ? j["take"] : j["use"];
    if (!isItem(item)) {
        error = what + ": " + (take ? "take" : "use") + " must be an item 1 to 57";
        return false;
    }
    // derive overwrites these four, so a value written in the step would be lost without a word;
    // refusing it keeps the row as their one source.
    for (const char* fromRow : {"kind", "object", "select", "actions"}) {
        if (j.contains(fromRow)) {
            error = what + " has its " + fromRow + " from its row; leave " + fromRow + " out";
            return false;
        }
    }
    HintStep::Row row;
    row.kind = take ? ItemRow::Kind::Take : ItemRow::Kind::Use;
    row.item = item.get<int>();
    if (j.contains("at")) {
        // textOf gives "" for a number as well as for an empty text, so one test catches both. An
        // empty `at` must not get through, since derive reads it as "any object".
        row.at = textOf(j, "at");
        if (row.at.empty()) {
            error = what + ": at must name the row's object";
            return false;
        }
    }
    if (j.contains("scene")) {
        if (!isScene(j["scene"])) {
            error = what + " needs a scene 1 to 201";
            return false;
        }
        // The number goes into the step itself; sceneGiven tells derive that the file supplied it,
        // which decides whether it is required or refused.
        out.scene = j["scene"].get<int>();
        row.sceneGiven = true;
    }
    out.row = std::move(row);
    return true;
}

// `chain` must already hold all its areas. `out` should be a fresh step, since optional fields
// that are absent are left untouched.
bool parseStep(const json& j, const SolutionChain& chain, HintStep& out, std::string& error) {
    if (!j.is_object()) {
        error = "a step is not a JSON object";
        return false;
    }
    // The id is read first so that each later message can name the step.
    out.id = textOf(j, "id");
    if (out.id.empty()) {
        error = "a step has no id";
        return false;
    }
    std::string what = "step " + out.id;
    out.area = textOf(j, "area");
    if (!chain.area(out.area)) {
        error = what + " names no declared area";
        return false;
    }
    if (!parseTexts(j.value("name", json()), out.name, what, error)) return false;
    bool fromRow = j.contains("take") || j.contains("use");
    if (fromRow) {
        if (!parseRowStep(j, out, what, error)) return false;
    } else {
        if (!parseKind(textOf(j, "kind"), out.kind)) {
            error = what + " has no kind take, open, use, code or look";
            return false;
        }
        // A missing scene becomes null and fails here, so j["scene"] below is sure to exist.
        if (!isScene(j.value("scene", json()))) {
            error = what + " needs a scene 1 to 201";
            return false;
        }
        out.scene = j["scene"].get<int>();
        out.object = textOf(j, "object");
        if (out.object.empty()) {
            error = what + " names no object";
            return false;
        }
        if (j.contains("select")) {
            if (!isItem(j["select"])) {
                error = what + ": select must be an item 1 to 57";
                return false;
            }
            out.select = j["select"].get<int>();
        }
        if (!parseActions(j, out, what, error)) return false;
    }
    if (!parseCondition(j, "needs", out.needs, what, error)) return false;
    // A row knows when it has acted; a step written out whole must say.
    if (!fromRow && !j.contains("done")) {
        error = what + " has no done condition";
        return false;
    }
    // A step that names a row may leave this out; when given, derive joins it to the row's own
    // done.
    if (!parseCondition(j, "done", out.done, what, error)) return false;
    if (j.contains("clue")) {
        const json& c = j["clue"];
        HintStep::Clue clue;
        // The object test must stay first: value() throws on anything that is not an object.
        if (!c.is_object() || !isScene(c.value("scene", json())) || textOf(c, "object").empty()) {
            error = what + ": the clue needs a scene and an object";
            return false;
        }
        clue.scene = c["scene"].get<int>();
        clue.object = c["object"].get<std::string>();
        if (!parseTexts(c.value("name", json()), clue.name, what + "'s clue", error)) return false;
        out.clue = std::move(clue);
    }
    return true;
}

// `a` and `b` joined by "||" (`any`) or by "&&"; false when either already joins the other way.
bool join(const Condition& a, const Condition& b, bool any, Condition& out) {
    // A condition is one flat list of terms with a single flag, so it cannot hold mixed operators:
    // "x && y" joined with z by || is refused. With one term or none there is no operator to
    // clash, and it joins either way.
    auto joinsOtherWay = [any](const Condition& c) { return c.terms.size() > 1 && c.any != any; };
    if (joinsOtherWay(a) || joinsOtherWay(b)) return false;
    // `out` is written before `b` is read, so it must not be the same object as `b`.
    out.terms = a.terms;
    out.terms.insert(out.terms.end(), b.terms.begin(), b.terms.end());
    out.any = out.terms.size() > 1 && any;
    return true;
}

std::string itemText(int item) { return "item " + std::to_string(item); }

}  // namespace

// Must run once: a second run would join the row's needs and done onto conditions that already
// contain them. When it fails, the steps before the faulty one stay filled in.
bool SolutionChain::derive(const std::vector<ItemRow>& rows, std::string& error) {
    for (HintStep& step : steps) {
        if (!step.row) continue;
        const HintStep::Row& ref = *step.row;
        std::string what = "step " + step.id;
        bool take = ref.kind == ItemRow::Kind::Take;
        // Collects every match instead of stopping at the first, so that an item with several rows
        // is reported rather than settled by table order.
        std::vector<const ItemRow*> found;
        for (const ItemRow& row : rows) {
            if (row.kind == ref.kind && row.item == ref.item && (ref.at.empty() || row.object == ref.at)) {
                found.push_back(&row);
            }
        }
        if (found.empty()) {
            error = what + (take ? " takes " : " uses ") + itemText(ref.item) + (ref.at.empty() ? "" : " at " + ref.at) +
                    ", which no row of the level " + (take ? "gives" : "uses") + (ref.at.empty() ? "" : " there");
            return false;
        }
        if (found.size() > 1) {
            error = what + ": " + itemText(ref.item) + " has rows on " + found[0]->object + " and " + found[1]->object +
                    "; name one with at";
            return false;
        }
        const ItemRow& row = *found.front();
        // The scene comes from the row when it has exactly one, and naming it again is an error.
        // Otherwise the step must name it: with scenes 6 and 7 the step may say 6 or 7 but not 8,
        // while a row without scenes, such as a slot, accepts the scene as given.
        if (row.scenes.size() == 1) {
            if (ref.sceneGiven) {
                error = what + " names a scene, but its row is on scene " + std::to_string(row.scenes.front()) +
                        " already; leave scene out";
                return false;
            }
            step.scene = row.scenes.front();
        } else if (!ref.sceneGiven) {
            error = what + ": its row is on " + (row.scenes.empty() ? "no scene" : "several scenes") +
                    "; name the scene to hint at";
            return false;
        } else if (!row.scenes.empty() &&
                   std::find(row.scenes.begin(), row.scenes.end(), step.scene) == row.scenes.end()) {
            error = what + " names scene " + std::to_string(step.scene) + ", where its row is not";
            return false;
        }
        step.kind = take ? HintStep::Kind::Take : HintStep::Kind::Use;
        step.object = row.object;
        // A take needs nothing selected; a use needs the row's item in hand.
        step.select = take ? 0 : row.item;
        // The room check in Solvability.cpp compares actions with this exact "tap " form.
        step.actions = {"tap " + row.object};
        // The step's own needs add to the row's; its own done is one more way for it to be done.
        Condition needs, done;
        // Joined with &&, the step can only narrow when the row acts. A row needing a and a step
        // needing b give "a && b"; a step needing "b || c" is refused.
        if (!join(row.needs, step.needs, false, needs)) {
            error = what + ": needs adds to its row's with && only";
            return false;
        }
        // Here || widens: a row done by a and a step done by b give "a || b". A step's own done of
        // several terms must therefore use ||, even where the row's is empty.
        if (!join(row.done, step.done, true, done)) {
            error = what + ": done adds to its row's with || only";
            return false;
        }
        // Both parts were empty, so nothing could ever show that the step has been done.
        if (done.terms.empty()) {
            error = what + ": its row leaves nothing a condition sees; give it a done";
            return false;
        }
        // Stored only after both joins succeeded, so a refused step keeps its own conditions.
        step.needs = std::move(needs);
        step.done = std::move(done);
    }
    return true;
}

// The pointer leads into `areas` and is good only while that vector is unchanged. Null means the
// id is not declared.
const HintArea* SolutionChain::area(const std::string& id) const {
    for (const HintArea& a : areas) {
        if (a.id == id) return &a;
    }
    return nullptr;
}

bool SolutionChain::parse(const std::string& text, SolutionChain& out, std::string& error) {
    // Clears whatever a reused chain held, so old areas cannot satisfy the new steps.
    out = {};
    OutsideJsonResult parsed = parseOutsideJson(text);
    if (parsed.outcome != OutsideJsonOutcome::Parsed) {
        error = parsed.why;
        return false;
    }
    const json& doc = parsed.value;
    if (!doc.is_object()) {
        error = "it is not a JSON object";
        return false;
    }
    // A missing level becomes null and fails the type test before get<int>() could throw on it.
    const json& level = doc.value("level", json());
    if (!level.is_number_integer() || level.get<int>() < 1 || level.get<int>() > 10) {
        error = "it needs a level 1 to 10";
        return false;
    }
    out.level = level.get<int>();
    const json& areas = doc.value("areas", json());
    if (!areas.is_array() || areas.empty()) {
        error = "it needs a list of areas";
        return false;
    }
    for (const json& a : areas) {
        HintArea area;
        // An entry that is not an object gets an empty id and is refused here, before the value()
        // calls below, which would throw on it.
        area.id = a.is_object() ? textOf(a, "id") : "";
        if (area.id.empty()) {
            error = "an area has no id";
            return false;
        }
        // The list must be present but may be empty.
        const json& scenes = a.value("scenes", json());
        if (!scenes.is_array()) {
            error = "area " + area.id + " needs a list of scenes";
            return false;
        }
        for (const json& s : scenes) {
            if (!isScene(s)) {
                error = "area " + area.id + " lists a scene that is no number 1 to 201";
                return false;
            }
            area.scenes.push_back(s.get<int>());
        }
        if (!parseTexts(a.value("name", json()), area.name, "area " + area.id, error)) return false;
        out.areas.push_back(std::move(area));
    }
    // Read after the areas, because parseStep looks each step's area up in `out`.
    const json& steps = doc.value("steps", json());
    if (!steps.is_array() || steps.empty()) {
        error = "it needs a list of steps";
        return false;
    }
    std::set<std::string> ids;
    for (const json& s : steps) {
        HintStep step;
        if (!parseStep(s, out, step, error)) return false;
        // insert reports false for an id already seen; messages tell steps apart by id alone, so
        // it has to be unique.
        if (!ids.insert(step.id).second) {
            error = "step " + step.id + " is declared twice";
            return false;
        }
        out.steps.push_back(std::move(step));
    }
    return true;
}

}  // namespace pm
