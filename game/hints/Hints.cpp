/*
 * Works out what the player can do next and shows it as a sentence and a ring over the game.
 * Loading fills the texts and one solution chain per level, whose take and use steps are derived
 * from the inventory's tables. A request picks the next open step, raises the tier if it is the
 * same step as last time, and stores the text, the mark and the current scene entry. Drawing and
 * the revision number read that stored state, which stops counting as soon as the scene entry
 * differs. Loading has to come before the first request, or there are neither words nor steps.
 */
#include "game/hints/Hints.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <numbers>
#include <set>

#include "game/engine/Inventory.h"
#include "game/engine/SceneDirector.h"
#include "platform/Services.h"
#include "platform/TextWrap.h"
#include "platform/common/OutsideJson.h"
#include "support/utils/LocationUtil.h"
#include "support/utils/Log.h"

namespace pm {

namespace {

constexpr const char* kRingPicture = "pictures/shell/hint_ring.svg";
constexpr float kRingMargin = 10;
constexpr float kBubbleTextSize = 18;
constexpr float kBubbleLineHeight = 26;
// The bubble keeps between the menu and sound buttons on the left and the inventory column.
constexpr float kBubbleLeft = 150;
constexpr float kBubbleRight = 684;
// 684 - 150 - 40 = 494. The 40 is the padding beside the text, 20 a side, which appendTo adds back
// to the measured width; the two must change together.
constexpr float kBubbleWidest = kBubbleRight - kBubbleLeft - 40;
constexpr float kBubbleMargin = 14;

// Searches children at any depth, so a part nested inside a slot counts as belonging to the slots.
bool inSlots(const std::vector<ObjectLayout>& objects, const std::string& name) {
    for (const ObjectLayout& o : objects) {
        if (o.name == name || inSlots(o.children, name)) return true;
    }
    return false;
}

// A condition written by the game itself, so it always parses.
Condition conditionOf(const std::string& text) {
    Condition c;
    std::string error;
    Condition::parse(text, c, error);
    return c;
}

// Item 7 gives "gotItem7 == 1". The same text serves as the done condition of taking an item and
// as the need of using it.
std::string gotItem(int item) { return "gotItem" + std::to_string(item) + " == 1"; }

}  // namespace

// Each row carries an object, the scenes that arm it, what it needs and what shows it is done.
// Pick-ups come first because the rows for uses ask which items were among them.
std::vector<ItemRow> itemRowsOf(SceneDirector& d, int level) {
    const Inventory& inventory = d.inventory();
    // Where the level's scene tables arm a handler on an object.
    auto scenesArming = [&d, level](const std::string& object, const std::string& handler) {
        std::vector<int> scenes;
        for (const SceneDirector::DeclaredUse& use : d.declaredUses()) {
            if (use.object != object || use.handler != handler || SceneDirector::levelOf(use.scene) != level) continue;
            // The tables may declare the same object and handler more than once in a scene; each
            // scene is listed once.
            if (std::find(scenes.begin(), scenes.end(), use.scene) == scenes.end()) scenes.push_back(use.scene);
        }
        std::sort(scenes.begin(), scenes.end());
        return scenes;
    };
    std::set<int> pickedUp;
    std::vector<ItemRow> rows;
    for (const Inventory::DefinedPickup& p : inventory.pickups()) {
        if (Inventory::levelOfItem(p.item) != level) continue;
        pickedUp.insert(p.item);
        rows.push_back({ItemRow::Kind::Take, p.item, p.object, scenesArming(p.object, Inventory::pickupHandler(p.item)),
                        {}, conditionOf(gotItem(p.item))});
    }
    // A use asks for its item, and an item a pick-up gives is one the player must have taken.
    auto taken = [&pickedUp](int item) { return pickedUp.count(item) ? conditionOf(gotItem(item)) : Condition{}; };
    // An item that no pick-up of this level gives has an empty need, so its use does not wait for
    // a flag.
    for (const Inventory::Use& use : inventory.uses()) {
        if (Inventory::levelOfItem(use.item) != level) continue;
        // What a use leaves: its flag, else the scene it goes to.
        std::string flag = d.vars().nameOf(use.sets);
        // A use that sets flag `f` is done at "f == 1", even if it also changes scene. Without a
        // flag, one that leads to scene 305 is done at "scene == 305".
        std::string done = !flag.empty() ? flag + " == 1" : use.to ? "scene == " + std::to_string(use.to) : "";
        rows.push_back({ItemRow::Kind::Use, use.item, use.hotspot, scenesArming(use.hotspot, Inventory::handlerOf(use)),
                        taken(use.item), done.empty() ? Condition{} : conditionOf(done)});
    }
    // An exchange is tapped on the item's own pick-up object. It is open while the item's slot has
    // look 2 and done once the item's got flag is set.
    for (const Inventory::Exchange& x : inventory.exchanges()) {
        if (Inventory::levelOfItem(x.item) != level) continue;
        std::string object = Inventory::pickupObject(x.item);
        rows.push_back({ItemRow::Kind::Use, x.item, object, scenesArming(object, Inventory::pickupHandler(x.item)),
                        conditionOf("look:" + Inventory::slot(x.item) + " == 2"), conditionOf(gotItem(x.item))});
    }
    constexpr Inventory::Combination c = Inventory::kCombination;
    if (Inventory::levelOfItem(c.tapped) == level) {
        // A slot is on every scene of its level: the chain says where to hint at it.
        rows.push_back({ItemRow::Kind::Use, c.lit, Inventory::slot(c.tapped), {}, taken(c.tapped),
                        conditionOf("look:" + Inventory::slot(c.gives) + " == 2")});
    }
    return rows;
}

HintEngine::HintEngine(SceneDirector& d) : d_(d) {}

HintEngine::~HintEngine() {
    // The timer's callback captures this, so it must not outlive the engine.
    if (textTimer_) services().clock->cancel(textTimer_);
}

// The two halves are independent: when the texts fail to load, the chains still do, and sentence
// then returns empty strings.
void HintEngine::loadAll() {
    std::string text;
    if (!services().assets->readText("hints/texts.json", text)) {
        Log::error("hints", "hints/texts.json cannot be read; hints have no words");
    } else {
        OutsideJsonResult parsed = parseOutsideJson(text);
        if (parsed.outcome != OutsideJsonOutcome::Parsed || !parsed.value.is_object()) {
            Log::error("hints", "hints/texts.json is not a JSON object; hints have no words");
        } else {
            for (auto it = parsed.value.begin(); it != parsed.value.end(); ++it) {
                if (!it->is_object()) continue;
                // Entries of another type are passed over without a log line, and the rest of the
                // file still counts.
                for (auto t = it->begin(); t != it->end(); ++t) {
                    if (t->is_string()) texts_[it.key()][t.key()] = t->get<std::string>();
                }
            }
        }
    }
    for (int level = 1; level <= 10; ++level) {
        char name[32];
        // Two digits, zero padded: level 3 reads hints/level03.json and level 10 reads
        // hints/level10.json.
        std::snprintf(name, sizeof name, "hints/level%02d.json", level);
        // A level without a chain file simply has no hints yet.
        if (!services().assets->exists(name)) continue;
        if (!services().assets->readText(name, text)) {
            Log::error("hints", name, "cannot be read; level", level, "offers no hints");
            continue;
        }
        loadChain(level, text, name);
    }
}

bool HintEngine::loadChain(int level, const std::string& text, const std::string& fileName) {
    // Erased before parsing, so that every failure below leaves the level without a chain rather
    // than with the old one. This also destroys the old steps: a HintStep pointer from nextStep or
    // an earlier Hint must not be used after a reload.
    chains_.erase(level);
    SolutionChain chain;
    std::string error;
    if (!SolutionChain::parse(text, chain, error)) {
        Log::error("hints", fileName, "is malformed:", error, "; level", level, "offers no hints");
        return false;
    }
    if (chain.level != level) {
        Log::error("hints", fileName, "declares level", chain.level, "; level", level, "offers no hints");
        return false;
    }
    // Derivation reads the director's inventory and scene tables, so these must be in place before
    // chains are loaded.
    if (!chain.derive(itemRowsOf(d_, level), error)) {
        Log::error("hints", fileName, "does not fit the level's rows:", error, "; level", level, "offers no hints");
        return false;
    }
    chains_[level] = std::move(chain);
    return true;
}

const SolutionChain* HintEngine::chain(int level) const {
    auto it = chains_.find(level);
    return it == chains_.end() ? nullptr : &it->second;
}

// `known` separates a real 0 from no value. A look test for 0 on an absent object must fail,
// though 0 is what is returned.
double HintEngine::valueOf(const Condition::Comparison& c, bool& known) const {
    known = true;
    switch (c.subject) {
        case Condition::Comparison::Subject::Scene: return d_.scene();
        case Condition::Comparison::Subject::Look: {
            // A look is only known while its object is on the scene.
            SceneObject* o = d_.obj(c.name);
            known = o != nullptr;
            return o ? o->look : 0;
        }
        // Unlike a look, this stays known for an absent object, so a test for 0 holds when the
        // object is not here.
        case Condition::Comparison::Subject::Shown: {
            // An object that is not here is not shown.
            SceneObject* o = d_.obj(c.name);
            return o && o->onCanvas() ? 1 : 0;
        }
        case Condition::Comparison::Subject::Variable: {
            double v = 0;
            bool isBool = false;
            known = d_.vars().read(c.name, v, isBool);
            return v;
        }
    }
    known = false;
    return 0;
}

// An unknown value makes its term false whatever the operator, so even "not equal" fails on it.
// With `any`, one true term is enough; otherwise one false term settles it.
bool HintEngine::holds(const Condition& condition) const {
    if (condition.terms.empty()) return true;
    for (const Condition::Comparison& c : condition.terms) {
        bool known = false;
        double v = valueOf(c, known);
        bool result = known && Condition::compare(v, c.op, c.value);
        if (condition.any && result) return true;
        if (!condition.any && !result) return false;
    }
    return !condition.any;
}

const HintStep* HintEngine::nextStep(int level) const {
    const SolutionChain* c = chain(level);
    if (!c) return nullptr;
    // Chain order is the priority. If the first step is done, the second lacks its needs and the
    // third is open, the third is returned. The pointer leads into the stored chain and lasts
    // until that level is loaded again.
    for (const HintStep& step : c->steps) {
        if (!holds(step.done) && holds(step.needs)) return &step;
    }
    return nullptr;
}

std::vector<HintEngine::Way> HintEngine::declaredWaysFrom(int scene) const {
    std::vector<Way> out;
    int level = SceneDirector::levelOf(scene);
    const LayoutBook& layouts = d_.layouts();
    for (const SceneDirector::DeclaredUse& use : d_.declaredUses()) {
        // A lead of the scene itself (a check on every tick, a clip that ends) goes on by waiting:
        // a way on further along, though nothing to tap from where the player stands.
        if (use.scene != scene) continue;
        // The menu and the slots lead out of the room or nowhere: no way through a room.
        if (layouts.isPersistent(use.object) || inSlots(layouts.slots(level), use.object)) continue;
        // A use can lead on through its handler, through a direct target, or both. The result may
        // name a scene twice; wayTo drops the repeats.
        std::vector<int> targets = use.handler.empty() ? std::vector<int>{} : d_.leadsOf(use.handler);
        if (use.target) targets.push_back(use.target);
        for (int t : targets) {
            if (t != scene && SceneDirector::levelOf(t) == level) out.push_back({use.object, use.handler, t});
        }
    }
    return out;
}

// Breadth-first search in which every scene reached remembers the tap made in the current scene,
// not the last one before it. If a door leads from A to B, and B leads to C, the way from A to C
// is the door, with `to` set to B.
std::optional<HintEngine::Way> HintEngine::wayTo(int target) {
    int here = d_.scene();
    int level = SceneDirector::levelOf(here);
    if (here == target || level == 0) return std::nullopt;
    // From here only what a player can tap now counts; further on, what the tables declare.
    std::vector<Way> first;
    const LayoutBook& layouts = d_.layouts();
    for (SceneObject* o : d_.allObjects()) {
        // An empty reason from whyNotTappable means the object can be tapped now.
        if (!o->armed() || !d_.whyNotTappable(*o).empty()) continue;
        if (layouts.isPersistent(o->name()) || inSlots(layouts.slots(level), o->name())) continue;
        for (const Handler& h : o->handlers) {
            for (int t : d_.leadsOf(h.name)) {
                if (t != here && SceneDirector::levelOf(t) == level) first.push_back({o->name(), h.name, t});
            }
        }
    }
    std::map<int, Way> firstStep;  // scene reached -> the tap here that starts the way to it
    std::deque<int> frontier;
    for (const Way& w : first) {
        // emplace fails for a scene already reached, so the first object found for it wins and the
        // scene is queued once.
        if (firstStep.emplace(w.to, w).second) frontier.push_back(w.to);
    }
    while (!frontier.empty()) {
        int scene = frontier.front();
        frontier.pop_front();
        if (scene == target) return firstStep.at(scene);
        for (const Way& w : declaredWaysFrom(scene)) {
            // Skipping the start and every scene already reached is what ends the search when
            // rooms lead back to each other.
            if (w.to == here || firstStep.count(w.to)) continue;
            // Copies the opening tap onward, so the answer is ready when the target leaves the
            // queue.
            firstStep.emplace(w.to, firstStep.at(scene));
            frontier.push_back(w.to);
        }
    }
    return std::nullopt;
}

bool HintEngine::on(const std::string& objectName) const {
    SceneObject* o = d_.obj(objectName);
    return o && o->onCanvas();
}

// Replaces the first marker only: "Look at {object}" with slot "object" and value "the lamp" gives
// "Look at the lamp". A key without a text gives an empty string, so callers can append the result
// unchecked.
std::string HintEngine::sentence(const std::string& key, const std::string& slot, const std::string& value) const {
    auto it = texts_.find(key);
    if (it == texts_.end()) return "";
    std::string out = textIn(it->second, LocationUtil::language());
    std::string marker = "{" + slot + "}";
    if (size_t at = out.find(marker); at != std::string::npos) out.replace(at, marker.size(), value);
    return out;
}

Hint HintEngine::request() {
    Hint hint;
    int scene = d_.scene();
    int level = SceneDirector::levelOf(scene);
    const std::string language = LocationUtil::language();
    // A level's end has nothing left to find.
    if (level == 0 || scene == SceneDirector::levelCompleteScene(level)) {
        // The outcome keeps its default, NothingHere.
        hint.text = sentence("nothing_here", "", "");
    } else if (!chain(level)) {
        hint.outcome = Hint::Outcome::NoChain;
        hint.text = sentence("no_hints", "", "");
    } else if (const HintStep* step = nextStep(level)) {
        hint.outcome = Hint::Outcome::Offered;
        hint.step = step;
        // Repeated requests on one step give tiers 1, 2, 3, 3. Only the last step is remembered,
        // so returning to an earlier one starts again at 1. The level is compared too, so that
        // equal step ids in two levels do not share a tier.
        hint.tier = lastLevel_ == level && lastStep_ == step->id ? std::min(lastTier_ + 1, 3) : 1;
        lastLevel_ = level;
        lastStep_ = step->id;
        lastTier_ = hint.tier;
        if (hint.tier == 1) {
            const HintArea* area = chain(level)->area(step->area);
            hint.text = sentence("look_around", "area", area ? textIn(area->name, language) : "");
        } else {
            hint.text = sentence(step->select ? "try_item" : "have_a_look", "object", textIn(step->name, language));
        }
        // Tier 3 keeps the sentence of tier 2 and adds the clue, for code steps that have one, and
        // the mark.
        if (hint.tier == 3) {
            if (step->kind == HintStep::Kind::Code && step->clue) {
                // What stands between two sentences is the language's: Chinese runs them on.
                hint.text += sentence("sentence_gap", "", "") + sentence("clue", "clue", textIn(step->clue->name, language));
            }
            if (scene == step->scene) {
                // The item to use comes first: its slot is ringed until it is selected.
                std::string slot = step->select ? Inventory::slot(step->select) : "";
                // With the item already selected, or its slot not on the canvas, the ring falls to
                // the object itself.
                if (!slot.empty() && !d_.inventory().selected(step->select) && on(slot)) {
                    hint.marked = slot;
                } else if (on(step->object)) {
                    hint.marked = step->object;
                }
            } else if (std::optional<Way> way = wayTo(step->scene)) {
                // With no way to the step's scene, nothing is ringed and the text stands alone.
                hint.marked = way->object;
            }
        }
    } else {
        hint.text = sentence("nothing_here", "", "");
    }
    text_ = hint.text;
    marked_ = hint.marked;
    // The id is copied rather than the pointer, so keepClear does not depend on the chain staying
    // loaded.
    shownStep_ = hint.step ? hint.step->id : "";
    // Kept only if the clue is in this scene; its object name is looked up among the current
    // objects later.
    shownClue_ = hint.step && hint.step->clue && hint.step->clue->scene == scene ? hint.step->clue->object : "";
    shownEntry_ = d_.sceneEntries();
    // Otherwise the earlier timer would cut the new text short: with requests at 0 and 4000 ms,
    // the first would clear the second's text after 2000 ms instead of 6000.
    if (textTimer_) services().clock->cancel(textTimer_);
    textTimer_ = services().clock->after(kTextShownMs, [this] {
        // Zero marks the timer as fired, so neither the destructor nor dismiss cancels a stale id.
        // Only the text goes here; the ring stays until a tap or a scene change.
        textTimer_ = 0;
        text_.clear();
        changed();
    });
    changed();
    return hint;
}

// A scene change clears no fields. It makes the stored entry differ, and readers go through this
// test to treat the old hint as gone.
bool HintEngine::live() const { return shownEntry_ == d_.sceneEntries(); }

std::string HintEngine::shownText() const { return live() ? text_ : std::string(); }

std::string HintEngine::marked() const { return live() ? marked_ : std::string(); }

void HintEngine::dismiss() {
    // Returning early keeps the revision unchanged for taps made while no hint is stored. The last
    // step and tier are left alone, so the next request still moves on to the next tier.
    if (text_.empty() && marked_.empty()) return;
    text_.clear();
    marked_.clear();
    if (textTimer_) services().clock->cancel(textTimer_);
    textTimer_ = 0;
    changed();
}

void HintEngine::changed() { ++revision_; }

uint64_t HintEngine::revision() const {
    // The ring pulses: while it shows, every tick is a new picture. The pulse keeps to the low
    // bits so that no pulse can repeat an earlier revision.
    uint64_t pulse = marked().empty() ? 0 : static_cast<uint64_t>(services().clock->nowUnits() / Clock::kTickUnits);
    // With revision_ 3 and pulse 5 the result is 3 * 2^32 + 5. The mask stops a long-running pulse
    // from spilling into the counter's half.
    return (revision_ << 32) | (pulse & 0xFFFFFFFFu);
}

// An object at x 4, 50 wide, gets a ring from 0 to 64: the left margin is cut at the canvas edge.
// For an object wholly outside, the right edge can fall left of the left one, and the size is held
// at 0 instead of going negative.
Rect HintEngine::ringRect(Rect r) {
    float left = std::max(r.x - kRingMargin, 0.0f);
    float top = std::max(r.y - kRingMargin, 0.0f);
    float right = std::min(r.x + r.w + kRingMargin, kCanvasWidth);
    float bottom = std::min(r.y + r.h + kRingMargin, kCanvasHeight);
    return {left, top, std::max(right - left, 0.0f), std::max(bottom - top, 0.0f)};
}

Rect HintEngine::bubbleRect(float width, float height, const std::vector<Rect>& keepClear,
                            const std::vector<Rect>& alsoClear) {
    // Centres the box between the two limits: a width of 200 gives 150 + (534 - 200) / 2 = 317.
    float x = kBubbleLeft + (kBubbleRight - kBubbleLeft - width) / 2;
    const Rect sides[] = {{x, kBubbleMargin, width, height}, {x, kCanvasHeight - kBubbleMargin - height, width, height}};
    auto covered = [&](const Rect& box, const std::vector<Rect>& rects) {
        float area = 0;
        for (const Rect& r : rects) {
            // Either overlap is negative when the rectangles are apart on that axis, so both must
            // be positive. An overlap of 30 by 20 on a 60 by 40 thing adds 600 / 2400 = 0.25.
            // Things without area are skipped, which also avoids dividing by zero.
            float w = std::min(box.x + box.w, r.x + r.w) - std::max(box.x, r.x);
            float h = std::min(box.y + box.h, r.y + r.h) - std::max(box.y, r.y);
            // What counts is how much of each thing is hidden: a sliver of a large ring hides
            // less than the top of a small clue.
            if (w > 0 && h > 0 && r.w > 0 && r.h > 0) area += (w * h) / (r.w * r.h);
        }
        return area;
    };
    // The top unless the bottom covers strictly less.
    auto cost = [&](const Rect& box) { return std::pair{covered(box, keepClear), covered(box, alsoClear)}; };
    // Pairs compare by their first value, and by the second only on a tie. Top (0.2, 0) against
    // bottom (0, 1.5) picks the bottom, though it hides more of the other clues.
    return cost(sides[1]) < cost(sides[0]) ? sides[1] : sides[0];
}

std::pair<std::vector<Rect>, std::vector<Rect>> HintEngine::keepClear() const {
    std::vector<Rect> named, others;
    std::string ringed = marked();
    if (SceneObject* o = ringed.empty() ? nullptr : d_.obj(ringed); o && o->onCanvas()) named.push_back(ringRect(o->canvasRect()));
    // marked() has already tested for a stale hint, but shownClue_ and shownStep_ are read raw
    // below and need this check.
    if (!live()) return {named, others};
    if (SceneObject* o = shownClue_.empty() ? nullptr : d_.obj(shownClue_); o && o->onCanvas()) named.push_back(o->canvasRect());
    // Every view that shows a code carries it as a clue: the step's own count as named.
    for (SceneObject* o : d_.allObjects()) {
        if (o->entry().clueStep.empty() || !o->onCanvas()) continue;
        (o->entry().clueStep == shownStep_ ? named : others).push_back(o->canvasRect());
    }
    return {named, others};
}

// Items are added back to front: ring, bubble, then text. The box is worked out anew on each call,
// so it follows the ringed object if that moves.
void HintEngine::appendTo(DisplayList& list, IDisplay& display) const {
    std::string ringed = marked();
    if (!ringed.empty()) {
        if (SceneObject* o = d_.obj(ringed); o && o->onCanvas()) {
            // A soft pulse, about once a second.
            double phase = static_cast<double>(services().clock->nowMs()) / 1000.0 * 2 * std::numbers::pi;
            // The sine runs from -1 to 1, so the ring's alpha swings between 0.5 and 1.0 and never
            // vanishes.
            float alpha = static_cast<float>(0.75 + 0.25 * std::sin(phase));
            list.items.push_back(DrawItem::picture(kRingPicture, ringRect(o->canvasRect()), alpha));
        }
    }
    std::string text = shownText();
    if (text.empty()) return;
    std::vector<std::string> lines = wrapText(text, kBubbleWidest, kBubbleTextSize, display);
    float width = 0;
    for (const std::string& line : lines) width = std::max(width, display.measureText(line, kBubbleTextSize));
    // A widest line of 300 gives a box of 340. The cap of 534 keeps the box within its limits even
    // if a line measures wider than the wrap width.
    width = std::min(width + 40, kBubbleRight - kBubbleLeft);
    // Two lines give 26 * 2 + 16 = 68, with 8 above and 8 below; the line offsets in the loop
    // start from the same 8.
    float height = kBubbleLineHeight * static_cast<float>(lines.size()) + 16;
    auto [named, others] = keepClear();
    Rect box = bubbleRect(width, height, named, others);
    list.items.push_back(DrawItem::fill(box, 0x1B2630E8));
    for (size_t i = 0; i < lines.size(); ++i) {
        Rect line{box.x, box.y + 8 + kBubbleLineHeight * static_cast<float>(i), box.w, kBubbleLineHeight};
        list.items.push_back(
            DrawItem::text(lines[i], line, {.size = kBubbleTextSize, .color = 0xFFF4D6FF, .align = TextAlign::Center}));
    }
}

}  // namespace pm
