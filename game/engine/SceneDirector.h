#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/Root.h"
#include "game/engine/FinishedLevels.h"
#include "game/engine/Layout.h"
#include "game/engine/LevelState.h"
#include "game/engine/SceneObject.h"
#include "game/engine/Sounds.h"
#include "game/engine/ViewTruth.h"
#include "support/utils/SharedObject.h"

namespace pm {

class Inventory;
class Puzzles;
class LevelModule;

// The game's main class: owner of the scenes, every placed object, the sounds, all level state and
// every handler. Handlers and entry scripts drive it through the operations below.
class SceneDirector : public Root {
public:
    // Hands the support library its settings and runs the start-up.
    SceneDirector();
    ~SceneDirector() override;

    // --- the scene engine ---
    int scene() const { return scene_; }
    // Counts scene entries: what belongs to one visit of a scene (a hint's mark) ends when it moves.
    uint64_t sceneEntries() const { return entries_; }
    // Leaves the current scene and enters `number`; a scene with no content yet is logged and not entered.
    void go(int number);
    // The level (1..10) a scene belongs to, 0 for the shell scenes.
    static int levelOf(int scene);
    static int firstSceneOf(int level);
    // The scene that ends a level (its level-complete scene; 201 for level 10), 0 for no level.
    static int levelCompleteScene(int level);

    // An object of the current scene, a slot of the current level, a persistent object, or a named child.
    SceneObject* obj(const std::string& name);
    void arm(const std::string& objectName, const std::string& handlerName);
    void disarm(const std::string& objectName, const std::string& handlerName);
    void disarmAll(const std::string& objectName);
    void show(const std::string& name);
    void hide(const std::string& name);
    void moveTo(const std::string& name, float x, float y);
    void moveToPlaced(const std::string& name);
    // Shows an object that hides off the canvas at its layout's on-canvas point, and puts it back.
    void bringOn(const std::string& name);
    void takeOff(const std::string& name);
    void setAlpha(const std::string& name, float alpha);
    float alpha(const std::string& name);
    void showLook(const std::string& name, int look);
    void nextLook(const std::string& name);
    void playFrom(const std::string& name, int look);
    void stopClip(const std::string& name);
    int look(const std::string& name);
    // Runs `action` on every tick until stopped or the scene is left; a running action is not started twice.
    void startTick(const std::string& name, std::function<void()> action);
    void stopTick(const std::string& name);
    bool tickRunning(const std::string& name) const { return tickActions_.count(name) != 0; }

    void play(Sound sound, int repeats = 0);
    void stopAllSounds();
    // Stops everything and starts the music from its beginning.
    void restartMusic();

    // --- registration, used by the shell and the levels ---
    // Registers a tap handler, tick action or clip action by name; it acts in place, since a
    // handler that goes anywhere is a fault. A way out is a row of the scene table, which states
    // where it leads once. A second handler of the same name is a content fault.
    void handler(const std::string& name, std::function<void()> run) { leadingHandler(name, std::move(run), {}); }
    // Sets the whole entry script of a scene.
    void entryScript(int scene, std::function<void()> script);
    // Adds a step at the end of a scene's entry script.
    void appendEntryStep(int scene, std::function<void()> step);
    bool hasEntryScript(int scene) const { return entryScripts_.count(scene) != 0; }
    bool hasHandler(const std::string& name) const { return handlers_.count(name) != 0; }
    VarTable& vars() { return vars_; }
    Inventory& inventory() { return *inventory_; }
    Puzzles& puzzles() { return *puzzles_; }
    ShellState& shell() { return shell_; }
    const LayoutBook& layouts() const { return layouts_; }
    // What the scene tables name, for the layout check and the preloader: a handler armed on an
    // object of a scene, or a scene the scene leads to by itself (a tick check, a clip).
    struct DeclaredUse {
        int scene;
        std::string object;   // empty for a lead of the scene itself
        std::string handler;  // empty for a plain lead
        int target = 0;
    };
    // Declares a handler armed on an object; a scene's own lead is its row's alone, so a target
    // given here is a content fault and is not declared.
    void declareUse(DeclaredUse use);
    const std::vector<DeclaredUse>& declaredUses() const { return declared_; }
    // Every scene that a handler armed on `scene` (or on a persistent object) may go to.
    std::vector<int> leadsFrom(int scene) const;
    const std::vector<int>& leadsOf(const std::string& handlerName) const;
    // A scene change a handler (or, with no handler, the scene itself: a tick check) made in play.
    struct TakenExit {
        int from;
        std::string handler;
        int to;
        bool operator<(const TakenExit& o) const { return std::tie(from, handler, to) < std::tie(o.from, o.handler, o.to); }
    };
    // Every scene change made by a handler or a check so far, for the tests that hold the
    // declared exits to the ones taken.
    const std::set<TakenExit>& exitsTaken() const { return taken_; }
    // Faults found in the content when it was loaded: a dial whose looks differ from its wrap,
    // a handler registered twice, a picture that follows a variable nobody declared.
    const std::vector<std::string>& contentFaults() const { return faults_; }
    // Records and logs one content fault.
    void contentFault(const std::string& text);
    // Checks the content as a whole: run once every level is registered (and by tests that add some).
    void checkContent();
    // Holds the current scene's drawing to the level state; each thing drawn in a state that does
    // not hold is a content fault. Runs by itself at the end of every event that entered a scene.
    void checkViews();
    const ViewTruth& viewTruth() const { return truth_; }
    // Adds scenes from layout text on top of the game's own (fixtures of tests and tools).
    bool addLayout(const std::string& text);
    // Attaches an action to a clip of the current scene: it runs when the clip, playing by itself,
    // reaches `look`. Named after a registered handler so that its leads are declared.
    void atLook(const std::string& clip, int look, const std::string& handlerName);

    // --- progress ---
    std::shared_ptr<SharedObject> escapeChallengeData;
    int storedProgress() const;

    // --- what the platform drives ---
    void onTick();
    // Runs the armed handlers of `o` as a player's tap would.
    void tapObject(SceneObject& o);
    // The topmost tappable object under a canvas point when it is armed; else the target drawn
    // above it whose grown area (touchArea) holds the point, the nearer where two do; else that
    // object, or null.
    SceneObject* objectAt(Point p);
    // The armed objects a tap could reach now, in drawing order; none under a dialog, a full-screen
    // advert or the splash, and none drawn before a panel that covers the whole canvas.
    std::vector<SceneObject*> touchTargets();
    // The area that takes a target's taps off every picture: its picture grown to a finger's size
    // where it is smaller, about its centre and kept on the canvas, then cut back at the midline
    // of the gap to every other target whose grown area it would meet. Pictures drawn over it
    // still take their own taps.
    Rect touchArea(const SceneObject& o);
    // A canvas point where a player's tap reaches `o` itself, not something above it; none when
    // every point of it is covered (or it takes no taps).
    std::optional<Point> freePointOf(SceneObject& o);
    // Why a player could not tap this object now (empty when they could).
    std::string whyNotTappable(SceneObject& o);
    // Draws the scene with its slots and the persistent objects; the splash is drawn apart, over it.
    void buildDisplay(DisplayList& list, const std::string& pressedName);
    using Root::appendSplash;
    uint64_t revision() const { return revision_; }
    void touch() { ++revision_; }
    std::vector<SceneObject*> allObjects();
    // The current scene's placed objects, in layout order (children hang under their parents).
    const std::vector<std::unique_ptr<SceneObject>>& sceneObjects() const { return sceneObjects_; }
    // The director as the field enumeration sees it: the current scene's objects as its children.
    Described described() override;
    // The pictures of the current scene and of the scenes it leads to, for the display to
    // rasterise ahead; the host hands them on.
    std::vector<std::string> picturesAroundCurrent() const { return picturesAround(scene_); }

private:
    // The rows (and an item's use, whose definition names where it leads) register the handlers
    // that go, with the scenes read from the row: nothing else writes a lead beside a closure.
    friend class SceneScript;
    friend class Inventory;
    void leadingHandler(const std::string& name, std::function<void()> run, std::vector<int> leads);
    // A scene the scene leads to by itself (a lock that opens on a tick check).
    void declareLead(int scene, int target);
    // The hit rule's parts: whether an object takes taps now; its picture grown to a finger's
    // size; that cut back against the other targets.
    static bool isTouchTarget(SceneObject& o);
    static Rect grownRect(const SceneObject& o);
    static Rect clippedArea(const SceneObject& o, const std::vector<SceneObject*>& targets);
    void registerShell();
    void createSceneObjects(int number);
    void createSlots(int level);
    void advanceClips(std::vector<SceneObject*> objects);
    // Sets the looks of the pictures that follow level variables.
    void refreshFollowers();
    void collectFollowers();
    // Finds the variables every following object names; `unknown` hears of each name that is no
    // level variable (such a name reads 0).
    using UnknownVariable = std::function<void(int scene, const ObjectLayout& o, const std::string& name)>;
    void resolveFollowRules(const UnknownVariable& unknown = {});
    void checkNestedHotspots();
    // Runs `body` as one event: objects discarded by a scene change live until it ends.
    template <typename F>
    void asEvent(F&& body);
    bool slotsHidden() const;
    // The pictures of a scene and of the scenes it leads to, for the display to rasterise ahead.
    std::vector<std::string> picturesAround(int number) const;

    LayoutBook layouts_;
    int scene_ = 0;
    int slotsLevel_ = 0;
    bool leftSceneOne_ = false;
    std::vector<std::unique_ptr<SceneObject>> sceneObjects_;
    std::vector<std::unique_ptr<SceneObject>> slotObjects_;
    std::vector<std::unique_ptr<SceneObject>> persistentObjects_;
    // Objects of a scene just left, kept until the event that left it has finished.
    std::vector<std::unique_ptr<SceneObject>> discarded_;
    std::map<std::string, std::function<void()>> handlers_;
    std::map<std::string, std::vector<int>> handlerLeads_;
    // leadsFrom per scene, worked out once: the declarations only change while the game registers.
    mutable std::map<int, std::vector<int>> leadsCache_;
    // How a placed object follows the level state: the variables its layout names, found once.
    struct FollowRule {
        std::optional<VarTable::Ref> from;                // lookFrom, when it has one
        std::vector<std::pair<VarTable::Ref, int>> when;  // lookWhen
    };
    // Every following object of the layouts, by its layout entry; made again whenever the layouts change.
    std::map<const ObjectLayout*, FollowRule> followRules_;
    // The objects of the current scene and slots that follow the level state.
    struct Follower {
        SceneObject* object;
        const FollowRule* rule;
    };
    std::vector<Follower> followers_;
    std::vector<std::string> faults_;
    ViewTruth truth_;
    bool viewCheckDue_ = false;
    std::vector<std::string> tappedHandlers_;  // the handlers a tap is running, innermost last  // a scene was entered in the event running now
    // Counts scene changes, so that a tick stops advancing the clips of a scene it has left.
    uint64_t entries_ = 0;
    std::map<int, std::vector<std::function<void()>>> entryScripts_;
    std::map<std::string, std::function<void()>> tickActions_;
    std::map<std::string, bool> soundsLoaded_;
    VarTable vars_;
    ShellState shell_;
    FinishedLevels finished_;
    std::vector<DeclaredUse> declared_;
    std::set<TakenExit> taken_;
    std::unique_ptr<Inventory> inventory_;
    std::unique_ptr<Puzzles> puzzles_;
    std::vector<std::unique_ptr<LevelModule>> levels_;
    uint64_t revision_ = 1;
    int tapDepth_ = 0;
};

}  // namespace pm
