#include "game/engine/SceneDirector.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "support/analytics/MyStatistics.h"
#include "game/engine/Inventory.h"
#include "game/engine/LibraryWiring.h"
#include "game/engine/Puzzles.h"
#include "game/engine/LevelModule.h"
#include "support/model/LibConsts.h"
#include "support/model/PlayerSettings.h"
#include "platform/Services.h"
#include "support/utils/DeviceUtil.h"
#include "support/utils/LocationUtil.h"
#include "support/utils/Log.h"

namespace pm {

namespace {

// First scene of each level, from level 1.
constexpr int kFirstScenes[] = {5, 13, 31, 52, 73, 93, 115, 133, 154, 174};
constexpr uint32_t kPressedTint = 0xC8C8C8FF;

}  // namespace

SceneDirector::SceneDirector() {
    LibraryWiring::connect(*this);
    if (LibConsts::isIOS && DeviceUtil::isLowAppleProduct()) {
        services().display->setRenderQuality(RenderQuality::Low);
    }
    // The player's volumes and language hold from the first sound and the first dialog on.
    PlayerSettings::load();
    startUp();
    layouts_.loadAll();
    shell_.registerIn(vars_);
    inventory_ = std::make_unique<Inventory>(*this);
    puzzles_ = std::make_unique<Puzzles>(*this);
    inventory_->registerHandlers();
    registerShell();
    levels_ = makeLevels();
    for (auto& level : levels_) level->registerIn(*this, vars_);
    for (const ObjectLayout& entry : layouts_.persistent()) {
        persistentObjects_.push_back(std::make_unique<SceneObject>(entry));
    }
    if (DeviceUtil::isIpad()) moveTo("menuNupp", 135, 20);
    checkContent();
    services().clock->setTickHandler([this] { onTick(); });
}

SceneDirector::~SceneDirector() { services().clock->setTickHandler(nullptr); }

int SceneDirector::levelOf(int scene) {
    if (scene < 5 || scene == 92 || scene > 201) return 0;
    int level = 0;
    for (int i = 0; i < 10; ++i) {
        if (scene >= kFirstScenes[i]) level = i + 1;
    }
    return level;
}

int SceneDirector::firstSceneOf(int level) { return level >= 1 && level <= 10 ? kFirstScenes[level - 1] : 0; }

void SceneDirector::createSceneObjects(int number) {
    for (auto& o : sceneObjects_) discarded_.push_back(std::move(o));
    sceneObjects_.clear();
    if (const SceneLayout* layout = layouts_.scene(number)) {
        for (const ObjectLayout& entry : layout->objects) sceneObjects_.push_back(std::make_unique<SceneObject>(entry));
    }
}

void SceneDirector::createSlots(int level) {
    for (auto& o : slotObjects_) discarded_.push_back(std::move(o));
    slotObjects_.clear();
    slotsLevel_ = level;
    for (const ObjectLayout& entry : layouts_.slots(level)) slotObjects_.push_back(std::make_unique<SceneObject>(entry));
}

void SceneDirector::go(int number) {
    if (number < 1 || number > 201 || !layouts_.scene(number)) {
        Log::error("scene", number, "has no content yet; staying on scene", scene_);
        return;
    }
    // A handler may only go where its scene's table says it leads: the checks and the preloader
    // read those declarations.
    if (tapDepth_ > 0 && scene_ > 1) {
        taken_.insert({scene_, tappedHandlers_.empty() ? "" : tappedHandlers_.back(), number});
        std::vector<int> leads = leadsFrom(scene_);
        if (std::find(leads.begin(), leads.end(), number) == leads.end()) {
            contentFault("scene " + std::to_string(scene_) + " goes to scene " + std::to_string(number) +
                         ", which its table does not declare");
        } else if (!tappedHandlers_.empty()) {
            // The row that was tapped must declare it: another row's lead would hide a wrong exit.
            const std::string& tapped = tappedHandlers_.back();
            const std::vector<int>& own = leadsOf(tapped);
            if (std::find(own.begin(), own.end(), number) == own.end()) {
                contentFault("scene " + std::to_string(scene_) + ": " + tapped + " goes to scene " +
                             std::to_string(number) + ", which only another row declares");
            }
        }
    }
    // Tick checks belong to the scene they were started on.
    tickActions_.clear();
    int level = levelOf(number);
    if (level != slotsLevel_) createSlots(level);
    createSceneObjects(number);
    collectFollowers();
    scene_ = number;
    ++entries_;
    ++revision_;
    Log::traced("scene", number);
    auto script = entryScripts_.find(number);
    if (script != entryScripts_.end()) {
        // A step may register handlers but never entry steps, so the list is stable while it runs.
        for (const auto& step : script->second) step();
    }
    refreshFollowers();
    viewCheckDue_ = true;
    if (tapDepth_ == 0) {
        discarded_.clear();
        checkViews();
    }
}

void SceneDirector::checkViews() {
    viewCheckDue_ = false;
    if (truth_.empty() || splashShown() || !layouts_.scene(scene_)) return;
    DisplayList drawn;
    buildDisplay(drawn, "");
    for (const ViewTruth::Mismatch& m : truth_.check(drawn)) {
        std::string holding;
        for (const std::string& s : truth_.statesHolding(m.thing)) holding += (holding.empty() ? "" : ", ") + s;
        contentFault("scene " + std::to_string(scene_) + " draws " + m.thing + " " + m.shown + " (" + m.picture +
                     ") while it is " + (holding.empty() ? "in no declared state" : holding));
    }
}

std::vector<int> SceneDirector::leadsFrom(int scene) const {
    if (auto cached = leadsCache_.find(scene); cached != leadsCache_.end()) return cached->second;
    std::vector<int> out;
    auto add = [&out](int target) {
        if (target && std::find(out.begin(), out.end(), target) == out.end()) out.push_back(target);
    };
    for (const DeclaredUse& use : declared_) {
        bool everywhere = !use.object.empty() && layouts_.isPersistent(use.object);
        if (use.scene != scene && !everywhere) continue;
        add(use.target);
        if (!use.handler.empty()) {
            for (int target : leadsOf(use.handler)) add(target);
        }
    }
    leadsCache_[scene] = out;
    return out;
}

const std::vector<int>& SceneDirector::leadsOf(const std::string& handlerName) const {
    static const std::vector<int> none;
    auto it = handlerLeads_.find(handlerName);
    return it == handlerLeads_.end() ? none : it->second;
}

void SceneDirector::contentFault(const std::string& text) {
    faults_.push_back(text);
    Log::error("content fault:", text);
}

void SceneDirector::checkContent() {
    truth_.load(layouts_, vars_, [this](const std::string& fault) { contentFault(fault); });
    // Dials step through exactly as many looks as their wrap.
    for (const DialFamily& family : puzzles_->families()) {
        for (size_t i = 0; i < family.dials.size(); ++i) {
            std::vector<const ObjectLayout*> placed = layouts_.find(family.dials[i]);
            if (placed.empty()) contentFault("dial " + family.dials[i] + " is placed on no scene");
            for (const ObjectLayout* dial : placed) {
                if (dial->lookCount() != family.wrapOf(i)) {
                    contentFault("dial " + family.dials[i] + " has " + std::to_string(dial->lookCount()) +
                                 " looks but wraps at " + std::to_string(family.wrapOf(i)));
                }
            }
        }
    }
    // Pictures that follow the level state name variables that exist.
    resolveFollowRules([this](int scene, const ObjectLayout& o, const std::string& name) {
        contentFault("scene " + std::to_string(scene) + ": " + o.name + " follows " + name + ", which is no level variable");
    });
    // What the tables arm exists, and where they lead has a layout.
    for (const DeclaredUse& use : declared_) {
        if (!use.handler.empty() && !hasHandler(use.handler)) {
            contentFault("scene " + std::to_string(use.scene) + " arms " + use.handler + ", which is no handler");
        }
        if (!use.object.empty() && !layouts_.isPersistent(use.object) &&
            !layouts_.has(use.scene, levelOf(use.scene), use.object)) {
            contentFault("scene " + std::to_string(use.scene) + " arms " + use.object + ", which its layout lacks");
        }
    }
    checkNestedHotspots();
    for (const auto& [scene, layout] : layouts_.scenes()) {
        for (int target : leadsFrom(scene)) {
            // A room not built yet is entered by nobody; the rooms that exist must be whole.
            bool built = levelOf(target) == 0 || layouts_.scene(firstSceneOf(levelOf(target)));
            if (built && !layouts_.scene(target)) {
                contentFault("scene " + std::to_string(scene) + " leads to " + std::to_string(target) +
                             ", which has no layout");
            }
        }
    }
}

void SceneDirector::checkNestedHotspots() {
    // An armed hotspot that lies wholly inside another armed one is a misplaced one: under it, it is
    // never reached; above it, it takes the other one's taps there. A place meant to be on another
    // (a keyhole on a door) says so with `within`, and must then lie above it.
    struct Placed {
        std::string name;
        std::string within;
        Rect rect;
        size_t order;  // in drawing order: later ones are on top
    };
    std::map<int, std::vector<Placed>> armed;
    std::function<void(int, const ObjectLayout&, Point)> visit = [&](int scene, const ObjectLayout& o, Point origin) {
        Point at = o.hasShowAt ? o.showAt : Point{o.rect.x, o.rect.y};
        Rect r{origin.x + at.x, origin.y + at.y, o.rect.w, o.rect.h};
        if (o.kind == ObjectKind::Hotspot) {
            bool isArmed = std::any_of(declared_.begin(), declared_.end(), [&](const DeclaredUse& use) {
                return use.scene == scene && use.object == o.name;
            });
            if (isArmed && r.w > 0 && r.h > 0) armed[scene].push_back({o.name, o.within, r, armed[scene].size()});
        }
        for (const ObjectLayout& child : o.children) visit(scene, child, {r.x, r.y});
    };
    for (const auto& [scene, layout] : layouts_.scenes()) {
        for (const ObjectLayout& o : layout.objects) visit(scene, o, {0, 0});
    }
    for (const auto& [scene, spots] : armed) {
        for (const Placed& inner : spots) {
            for (const Placed& outer : spots) {
                if (&inner == &outer) continue;
                bool inside = inner.rect.x >= outer.rect.x && inner.rect.y >= outer.rect.y &&
                              inner.rect.x + inner.rect.w <= outer.rect.x + outer.rect.w &&
                              inner.rect.y + inner.rect.h <= outer.rect.y + outer.rect.h;
                if (!inside) continue;
                std::string where = "scene " + std::to_string(scene) + ": hotspot " + inner.name;
                if (inner.order < outer.order) {
                    contentFault(where + " lies wholly under hotspot " + outer.name);
                } else if (inner.within != outer.name) {
                    contentFault(where + " lies wholly inside hotspot " + outer.name + " without saying it is within it");
                }
            }
        }
    }
}

bool SceneDirector::addLayout(const std::string& text) {
    bool loaded = layouts_.loadText(text, "added layout");
    // A scene replaced takes its entries with it: every rule is found again.
    resolveFollowRules();
    return loaded;
}

void SceneDirector::resolveFollowRules(const UnknownVariable& unknown) {
    followRules_.clear();
    layouts_.forEachObject([&](int scene, const ObjectLayout& o) {
        if (!o.followsState()) return;
        auto find = [&](const std::string& name) {
            if (unknown && !vars_.has(name)) unknown(scene, o, name);
            return vars_.ref(name);
        };
        FollowRule rule;
        if (!o.lookFrom.empty()) rule.from = find(o.lookFrom);
        for (const auto& [name, look] : o.lookWhen) rule.when.emplace_back(find(name), look);
        followRules_[&o] = std::move(rule);
    });
    // The objects on the canvas now follow the new rules.
    collectFollowers();
}

void SceneDirector::collectFollowers() {
    followers_.clear();
    std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
        if (auto rule = followRules_.find(&o.entry()); rule != followRules_.end()) followers_.push_back({&o, &rule->second});
        for (auto& c : o.children) walk(*c);
    };
    for (auto* list : {&sceneObjects_, &slotObjects_}) {
        for (auto& o : *list) walk(*o);
    }
}

void SceneDirector::refreshFollowers() {
    for (const Follower& f : followers_) {
        int look = f.rule->from ? static_cast<int>(f.rule->from->value()) : 1;
        for (const auto& [ref, when] : f.rule->when) {
            if (ref.value() != 0) look = when;
        }
        look = std::clamp(look, 1, f.object->lookCount());
        if (f.object->look != look) {
            f.object->look = look;
            ++revision_;
        }
    }
}

void SceneDirector::atLook(const std::string& clip, int look, const std::string& handlerName) {
    SceneObject* o = obj(clip);
    auto h = handlers_.find(handlerName);
    if (!o || h == handlers_.end()) {
        Log::error("scene", scene_, "has no object", clip, "or no handler named", handlerName);
        return;
    }
    // The action runs as its handler, so that where it goes is held to that handler's leads.
    o->atLook[look] = [this, handlerName, run = h->second] {
        tappedHandlers_.push_back(handlerName);
        run();
        tappedHandlers_.pop_back();
    };
}

std::vector<std::string> SceneDirector::picturesAround(int number) const {
    // The scene's own pictures first: the display rasterises them in this order.
    std::vector<std::string> out = layouts_.picturesOf(number, levelOf(number));
    // The level select leads into every room: only the first and the newest one opened are likely.
    std::vector<int> next = number == 3 ? std::vector<int>{2, firstSceneOf(1), firstSceneOf(std::clamp(storedProgress() + 1, 1, 10))}
                                        : leadsFrom(number);
    if (number < 3) next.insert(next.end(), {2, 3});
    if (int level = levelOf(number); level && number == firstSceneOf(level)) next.push_back(number + 1);
    // Of the scenes ahead only what shows on entry: a panel brought on later is made once its scene is current.
    for (int scene : next) {
        for (std::string& p : layouts_.picturesOf(scene, levelOf(scene), true)) {
            if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(std::move(p));
        }
    }
    return out;
}

bool SceneDirector::slotsHidden() const {
    const SceneLayout* layout = layouts_.scene(scene_);
    return layout && layout->hideSlots;
}

SceneObject* SceneDirector::obj(const std::string& name) {
    for (auto* list : {&sceneObjects_, &slotObjects_, &persistentObjects_}) {
        for (auto& o : *list) {
            if (o->name() == name) return o.get();
        }
    }
    for (auto* list : {&sceneObjects_, &slotObjects_, &persistentObjects_}) {
        for (auto& o : *list) {
            if (SceneObject* child = o->findChild(name)) return child;
        }
    }
    return nullptr;
}

std::vector<SceneObject*> SceneDirector::allObjects() {
    std::vector<SceneObject*> out;
    std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
        out.push_back(&o);
        for (auto& c : o.children) walk(*c);
    };
    for (auto* list : {&sceneObjects_, &slotObjects_, &persistentObjects_}) {
        if (list == &slotObjects_ && slotsHidden()) continue;
        for (auto& o : *list) walk(*o);
    }
    return out;
}

// Every operation on a named object goes through here: an unknown name is a content fault, logged.
#define WITH_OBJECT(name, body)                                                   \
    do {                                                                          \
        SceneObject* o = obj(name);                                               \
        if (!o) {                                                                 \
            Log::error("scene", scene_, "has no object", name);                    \
            return;                                                               \
        }                                                                         \
        body;                                                                     \
        ++revision_;                                                              \
    } while (0)

void SceneDirector::arm(const std::string& objectName, const std::string& handlerName) {
    auto h = handlers_.find(handlerName);
    if (h == handlers_.end()) {
        Log::error("no handler named", handlerName);
        return;
    }
    WITH_OBJECT(objectName, {
        if (o->hasHandler(handlerName)) return;
        o->handlers.push_back({handlerName, h->second});
    });
}

void SceneDirector::disarm(const std::string& objectName, const std::string& handlerName) {
    WITH_OBJECT(objectName, {
        auto& hs = o->handlers;
        hs.erase(std::remove_if(hs.begin(), hs.end(), [&](const Handler& x) { return x.name == handlerName; }),
                 hs.end());
    });
}

void SceneDirector::disarmAll(const std::string& objectName) { WITH_OBJECT(objectName, o->handlers.clear()); }
void SceneDirector::show(const std::string& name) { WITH_OBJECT(name, o->visible = true); }
void SceneDirector::hide(const std::string& name) { WITH_OBJECT(name, o->visible = false); }
void SceneDirector::moveTo(const std::string& name, float x, float y) { WITH_OBJECT(name, (o->pos = {x, y})); }
void SceneDirector::moveToPlaced(const std::string& name) { WITH_OBJECT(name, o->pos = o->placedPos()); }
void SceneDirector::bringOn(const std::string& name) {
    WITH_OBJECT(name, {
        const ObjectLayout& entry = o->entry();
        if (!entry.hasShowAt) Log::error("object", name, "has no on-canvas point");
        o->pos = entry.hasShowAt ? entry.showAt : o->placedPos();
    });
}

void SceneDirector::takeOff(const std::string& name) { WITH_OBJECT(name, o->pos = o->placedPos()); }

void SceneDirector::setAlpha(const std::string& name, float a) { WITH_OBJECT(name, o->alpha = a); }

void SceneDirector::showLook(const std::string& name, int k) {
    WITH_OBJECT(name, {
        o->look = std::clamp(k, 1, o->lookCount());
        o->playing = false;
    });
}

void SceneDirector::nextLook(const std::string& name) {
    WITH_OBJECT(name, o->look = std::min(o->look + 1, o->lookCount()));
}

void SceneDirector::playFrom(const std::string& name, int k) {
    WITH_OBJECT(name, {
        o->look = std::clamp(k, 1, o->lookCount());
        o->playing = true;
    });
}

void SceneDirector::stopClip(const std::string& name) { WITH_OBJECT(name, o->playing = false); }

#undef WITH_OBJECT

float SceneDirector::alpha(const std::string& name) {
    SceneObject* o = obj(name);
    return o ? o->alpha : 0;
}

int SceneDirector::look(const std::string& name) {
    SceneObject* o = obj(name);
    return o ? o->look : 0;
}

void SceneDirector::startTick(const std::string& name, std::function<void()> action) {
    tickActions_.emplace(name, std::move(action));
}

void SceneDirector::stopTick(const std::string& name) { tickActions_.erase(name); }

void SceneDirector::play(Sound sound, int repeats) { services().audio->play(soundInfo(sound).field, repeats); }
void SceneDirector::stopAllSounds() { services().audio->stopAll(); }

void SceneDirector::restartMusic() {
    stopAllSounds();
    play(Sound::bgSound, kMusicRepeats);
}

void SceneDirector::leadingHandler(const std::string& name, std::function<void()> run, std::vector<int> leads) {
    if (handlers_.count(name)) contentFault("handler " + name + " is registered twice");
    handlers_[name] = std::move(run);
    if (!leads.empty()) handlerLeads_[name] = std::move(leads);
    leadsCache_.clear();
}

void SceneDirector::declareUse(DeclaredUse use) {
    if (use.target) {
        contentFault("scene " + std::to_string(use.scene) + " declares a lead to " + std::to_string(use.target) +
                     " beside its rows");
        use.target = 0;
    }
    declared_.push_back(std::move(use));
    leadsCache_.clear();
}

void SceneDirector::declareLead(int scene, int target) {
    declared_.push_back({scene, "", "", target});
    leadsCache_.clear();
}

void SceneDirector::entryScript(int scene, std::function<void()> script) {
    entryScripts_[scene] = {std::move(script)};
}

void SceneDirector::appendEntryStep(int scene, std::function<void()> step) {
    entryScripts_[scene].push_back(std::move(step));
}

int SceneDirector::storedProgress() const {
    if (!escapeChallengeData) return 0;
    const auto& data = escapeChallengeData->data();
    auto it = data.find("EscChaName");
    // Read as every stored number is, then held to the levels there are.
    return it == data.end() ? 0 : std::clamp(MyStatistics::counterFrom(*it, 0), 0, 10);
}

void SceneDirector::advanceClips(std::vector<SceneObject*> objects) {
    uint64_t entry = entries_;
    for (SceneObject* o : objects) {
        // An action that changed the scene ends the advance: the rest belongs to the scene left.
        if (entries_ != entry) return;
        if (!o->playing) continue;
        int last = o->entry().stopAt > 0 ? std::min(o->entry().stopAt, o->lookCount()) : o->lookCount();
        if (o->look >= last) {
            o->playing = false;
            continue;
        }
        ++o->look;
        ++revision_;
        if (o->look >= last) o->playing = false;
        auto action = o->atLook.find(o->look);
        if (action != o->atLook.end()) {
            // The action may stop the clip or leave the scene; it runs from a copy.
            auto run = action->second;
            run();
        }
    }
}

template <typename F>
void SceneDirector::asEvent(F&& body) {
    ++tapDepth_;
    body();
    refreshFollowers();
    --tapDepth_;
    if (tapDepth_ == 0) {
        discarded_.clear();
        if (viewCheckDue_) checkViews();
    }
}

void SceneDirector::onTick() {
    if (scene_ == 0) {
        go(1);
        return;
    }
    if (scene_ == 1 && !leftSceneOne_) {
        leftSceneOne_ = true;
        go(2);
        return;
    }
    asEvent([this] {
        advanceClips(allObjects());
        auto actions = tickActions_;
        for (auto& [name, action] : actions) {
            if (tickActions_.count(name)) action();
        }
    });
}

void SceneDirector::tapObject(SceneObject& o) {
    // The handlers armed at the moment of the tap all run, in arming order, even when one disarms
    // itself or the scene changes underneath.
    std::vector<Handler> snapshot = o.handlers;
    asEvent([this, &snapshot] {
        for (const Handler& h : snapshot) {
            tappedHandlers_.push_back(h.name);
            h.run();
            tappedHandlers_.pop_back();
        }
    });
}

std::string SceneDirector::whyNotTappable(SceneObject& o) {
    if (splashShown()) return "covered by the splash";
    if (services().dialog->isOpen()) return "covered by a dialog";
    if (services().overlay && services().overlay->coversCanvas()) return "covered by a full-screen advert";
    if (!o.shownChain()) return "hidden";
    if (slotsHidden()) {
        const SceneObject* top = &o;
        while (top->parent()) top = top->parent();
        for (const auto& slot : slotObjects_) {
            if (slot.get() == top) return "hidden";
        }
    }
    if (!o.canvasRect().touchesCanvas()) return "outside the canvas";
    return "";
}

std::optional<Point> SceneDirector::freePointOf(SceneObject& o) {
    Rect r = o.tapRect();
    float x0 = std::max(0.0f, r.x), y0 = std::max(0.0f, r.y);
    float x1 = std::min(static_cast<float>(kCanvasWidth), r.x + r.w);
    float y1 = std::min(static_cast<float>(kCanvasHeight), r.y + r.h);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    // Cell centres about two canvas units apart, at most 48 a side: thin free strips still count.
    int nx = std::clamp(static_cast<int>((x1 - x0) / 2), 1, 48);
    int ny = std::clamp(static_cast<int>((y1 - y0) / 2), 1, 48);
    // The centre first: where a player aims.
    Point centre{(x0 + x1) / 2, (y0 + y1) / 2};
    if (objectAt(centre) == &o) return centre;
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            Point p{x0 + (x1 - x0) * (i + 0.5f) / nx, y0 + (y1 - y0) * (j + 0.5f) / ny};
            if (objectAt(p) == &o) return p;
        }
    }
    return std::nullopt;
}

SceneObject* SceneDirector::objectAt(Point p) {
    std::vector<SceneObject*> all = allObjects();
    // Drawing order is scene objects, slots, persistent; children after their parent.
    size_t topIndex = 0;
    SceneObject* top = nullptr;
    for (size_t i = all.size(); i-- > 0;) {
        SceneObject* o = all[i];
        if (o->entry().tappable() && o->shownChain() && o->tapRect().contains(p)) {
            top = o;
            topIndex = i;
            break;
        }
    }
    if (top && top->armed()) return top;
    // Off every armed picture a finger still hits what it was aimed at: the target whose grown
    // area holds the point (the nearer, then the topmost, where stacked pictures share one). An
    // idle object (a panel under its close button) gives way only to targets drawn above it. The
    // same rule on every platform, so a session recorded on a phone replays the same in the
    // window and headless.
    SceneObject* best = nullptr;
    float bestDistance = 0;
    std::vector<SceneObject*> targets;
    for (size_t i = top ? topIndex + 1 : 0; i < all.size(); ++i) {
        SceneObject* o = all[i];
        if (!isTouchTarget(*o) || !grownRect(*o).contains(p)) continue;
        if (targets.empty()) targets = touchTargets();
        if (!clippedArea(*o, targets).contains(p)) continue;
        Rect r = o->tapRect();
        float dx = std::max({r.x - p.x, 0.0f, p.x - (r.x + r.w)});
        float dy = std::max({r.y - p.y, 0.0f, p.y - (r.y + r.h)});
        float distance = dx * dx + dy * dy;
        if (!best || distance <= bestDistance) {
            best = o;
            bestDistance = distance;
        }
    }
    return best ? best : top;
}

bool SceneDirector::isTouchTarget(SceneObject& o) {
    return o.entry().tappable() && o.armed() && o.shownChain() && o.tapRect().touchesCanvas();
}

std::vector<SceneObject*> SceneDirector::touchTargets() {
    std::vector<SceneObject*> out;
    // A dialog, a full-screen advert and the splash take every tap: nothing under them is a target.
    if (splashShown() || services().dialog->isOpen()) return out;
    if (services().overlay && services().overlay->coversCanvas()) return out;
    const Rect canvas{0, 0, kCanvasWidth, kCanvasHeight};
    for (SceneObject* o : allObjects()) {
        // So does a panel over the whole canvas, for what is drawn before it.
        if (o->entry().kind == ObjectKind::Panel && o->shownChain() && o->canvasRect().containsRect(canvas)) out.clear();
        if (isTouchTarget(*o)) out.push_back(o);
    }
    return out;
}

Rect SceneDirector::grownRect(const SceneObject& o) {
    Rect r = o.tapRect();
    // Only the part on the canvas can be touched.
    float x0 = std::max(0.0f, r.x), y0 = std::max(0.0f, r.y);
    float x1 = std::min(kCanvasWidth, r.x + r.w), y1 = std::min(kCanvasHeight, r.y + r.h);
    auto grow = [](float& lo, float& hi, float limit) {
        float missing = kFingerSize - (hi - lo);
        if (missing <= 0) return;
        lo -= missing / 2;
        hi += missing / 2;
        // Against an edge it grows the other way.
        if (lo < 0) {
            hi -= lo;
            lo = 0;
        }
        if (hi > limit) {
            lo = std::max(0.0f, lo - (hi - limit));
            hi = limit;
        }
    };
    grow(x0, x1, kCanvasWidth);
    grow(y0, y1, kCanvasHeight);
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect SceneDirector::clippedArea(const SceneObject& o, const std::vector<SceneObject*>& targets) {
    Rect area = grownRect(o);
    Rect a = o.tapRect().onCanvas();
    float x0 = area.x, y0 = area.y, x1 = area.x + area.w, y1 = area.y + area.h;
    for (const SceneObject* other : targets) {
        if (other == &o) continue;
        Rect b = other->tapRect().onCanvas();
        // Stacked pictures have no line between them: the one drawn on top takes its own.
        if (a.overlaps(b) || !area.overlaps(grownRect(*other))) continue;
        // Two grown areas that would meet part at the midline of the gap between the pictures,
        // across the wider gap where they lie diagonally, so each keeps the side nearer to it.
        float gapX = std::max(b.x - (a.x + a.w), a.x - (b.x + b.w));
        float gapY = std::max(b.y - (a.y + a.h), a.y - (b.y + b.h));
        if (gapX >= gapY) {
            if (b.x >= a.x + a.w) x1 = std::min(x1, (a.x + a.w + b.x) / 2);
            else x0 = std::max(x0, (b.x + b.w + a.x) / 2);
        } else {
            if (b.y >= a.y + a.h) y1 = std::min(y1, (a.y + a.h + b.y) / 2);
            else y0 = std::max(y0, (b.y + b.h + a.y) / 2);
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect SceneDirector::touchArea(const SceneObject& o) { return clippedArea(o, touchTargets()); }

void SceneDirector::buildDisplay(DisplayList& list, const std::string& pressedName) {
    list.items.clear();
    if (const SceneLayout* layout = layouts_.scene(scene_); layout && !layout->background.empty()) {
        list.items.push_back(DrawItem::picture(layout->background, {0, 0, kCanvasWidth, kCanvasHeight}));
    }
    std::function<void(SceneObject&, float)> draw = [&](SceneObject& o, float parentAlpha) {
        if (!o.visible) return;
        float a = o.alpha * parentAlpha * o.trackAlpha();
        Rect r = o.canvasRect();
        const ObjectLayout& entry = o.entry();
        if (entry.kind == ObjectKind::Text) {
            TextStyle style{.size = entry.fontSize, .color = entry.color, .align = entry.align, .bold = entry.bold};
            list.items.push_back(DrawItem::text(entry.textFor(LocationUtil::language()), r, style, a));
        } else if (!entry.looks.empty() && r.touchesCanvas()) {
            const std::string& picture = entry.pictureOf(o.look);
            if (!picture.empty()) {
                bool pressed = entry.kind == ObjectKind::Button && o.name() == pressedName && o.armed();
                list.items.push_back(DrawItem::picture(picture, r, a, pressed ? kPressedTint : 0xFFFFFFFF));
            }
        }
        for (auto& child : o.children) draw(*child, a);
    };
    for (auto* objects : {&sceneObjects_, &slotObjects_, &persistentObjects_}) {
        if (objects == &slotObjects_ && slotsHidden()) continue;
        for (auto& o : *objects) draw(*o, 1.0f);
    }
}

}  // namespace pm
