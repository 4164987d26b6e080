#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/hints/SolutionChain.h"
#include "platform/Clock.h"
#include "platform/Display.h"

namespace pm {

class SceneDirector;

// What one hint request gave the player.
struct Hint {
    enum class Outcome { Offered, NothingHere, NoChain };
    Outcome outcome = Outcome::NothingHere;
    int tier = 0;                    // 1..3 when offered
    std::string text;
    std::string marked;              // the object of the current scene ringed at tier 3, "" for none
    const HintStep* step = nullptr;  // the step the hint is about
};

// The rows of `level` that give or use an item, as its chain derives its take and use steps from them.
std::vector<ItemRow> itemRowsOf(SceneDirector& d, int level);

// Hints from a level's solution chain: the first step not yet done whose needs are met, told in
// three tiers (the area, the object, the object marked), with the way there when the player is
// elsewhere.
class HintEngine {
public:
    explicit HintEngine(SceneDirector& d);
    ~HintEngine();
    HintEngine(const HintEngine&) = delete;
    HintEngine& operator=(const HintEngine&) = delete;

    // Reads assets/hints/: the texts and each level's chain file that exists. A malformed file is
    // logged once and its level offers no hints.
    void loadAll();
    // Parses one chain file's text in place of `level`'s chain and derives its take and use steps
    // from the level's rows; false (logged, and the level then has no chain) when it is malformed,
    // declares another level or names a row the level lacks.
    bool loadChain(int level, const std::string& text, const std::string& fileName);
    // The chain of a level, or null when it has none.
    const SolutionChain* chain(int level) const;

    // The condition holds in the current level state and scene.
    bool holds(const Condition& condition) const;
    // The first step of the level's chain not done whose needs are met, or null.
    const HintStep* nextStep(int level) const;

    // One tap on the current scene that brings the player one scene closer to `target`.
    struct Way {
        std::string object;
        std::string handler;
        int to = 0;
    };
    // Breadth-first over the scene changes the tables declare, from the armed and tappable objects
    // of the current scene; nothing when the target is here or cannot be reached.
    std::optional<Way> wayTo(int target);
    // Every scene change the tables declare from `scene` within its level: (object, handler, target).
    std::vector<Way> declaredWaysFrom(int scene) const;

    // The player asks for a hint: the next tier of the same step, or tier 1 of a new one.
    Hint request();
    // The text on show (empty when none): it goes after a few seconds, on a tap or a scene change.
    std::string shownText() const;
    // The object ringed on the current scene, "" when none: it goes on a tap or a scene change.
    std::string marked() const;
    // A tap of the player's: the text and the mark go.
    void dismiss();
    // Changes whenever what appendTo draws does (the ring's pulse included).
    uint64_t revision() const;
    // Draws the ring and the bubble over the game.
    void appendTo(DisplayList& list, IDisplay& display) const;

    // The sentence `key` in the language of the texts, with `{slot}` replaced by `value`.
    std::string sentence(const std::string& key, const std::string& slot, const std::string& value) const;

    static constexpr int64_t kTextShownMs = 6000;

    // Where a text box of `width` by `height` goes: at the top of the canvas, between the menu
    // buttons and the inventory, or at the bottom when the top would hide more of `keepClear` (the
    // ringed object and the clue the hint names; each counts by the share of it hidden); on a tie, the side that covers less of
    // `alsoClear` (the view's other clues) wins, and the top when that ties too.
    static Rect bubbleRect(float width, float height, const std::vector<Rect>& keepClear,
                           const std::vector<Rect>& alsoClear = {});
    // The ring drawn round an object's canvas rectangle: a margin round it, inside the canvas.
    static Rect ringRect(Rect object);

private:
    bool on(const std::string& objectName) const;
    double valueOf(const Condition::Comparison& c, bool& known) const;
    bool live() const;
    // What the text box must not cover on the current scene: the ring and the clue it names, then
    // the scene's other clues.
    std::pair<std::vector<Rect>, std::vector<Rect>> keepClear() const;
    void changed();

    SceneDirector& d_;
    std::map<int, SolutionChain> chains_;
    std::map<std::string, Texts> texts_;
    // The step the last request was about, and its tier.
    int lastLevel_ = 0;
    std::string lastStep_;
    int lastTier_ = 0;
    // What shows, and the scene entry it belongs to.
    std::string text_;
    std::string marked_;
    // The step the hint on show is about: what it names must stay in sight.
    std::string shownStep_;
    std::string shownClue_;
    uint64_t shownEntry_ = 0;
    Clock::TimerId textTimer_ = 0;
    uint64_t revision_ = 0;
};

}  // namespace pm
