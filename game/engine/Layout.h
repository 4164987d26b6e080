#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Display.h"

namespace pm {

enum class ObjectKind { Picture, Text, Button, Hotspot, Dial, Clip, Slot, Panel };

// A placed object as the layout file describes it.
struct ObjectLayout {
    std::string name;
    ObjectKind kind = ObjectKind::Picture;
    Rect rect;  // position relative to the parent (the canvas for top-level objects)
    std::vector<std::string> looks;  // picture per look, from look 1; "" draws nothing
    bool visible = true;
    float alpha = 1.0f;
    // Text objects: the text by language code; "en" is the fallback.
    std::map<std::string, std::string> texts;
    float fontSize = 20;
    uint32_t color = 0x2B2118FF;
    TextAlign align = TextAlign::Center;
    bool bold = false;
    // Where the code shows an object that is hidden by being placed off the canvas.
    bool hasShowAt = false;
    Point showAt;
    // Clips that play by themselves stop at this look (0: the last).
    int stopAt = 0;
    // A clip that starts playing from look 1 as soon as it is created.
    bool autoplay = false;
    // Looks beyond the pictures listed: a clip animated by its children's tracks.
    int frames = 0;
    // A child of a clip follows this track: at each key look, an offset from its placed position
    // and an opacity, interpolated between key looks.
    struct Key {
        int look = 1;
        float dx = 0, dy = 0, alpha = 1;
    };
    std::vector<Key> track;
    // Pictures that follow the level state: the look is the value of `lookFrom`, or the look of
    // the last `lookWhen` pair whose variable is not 0 (look 1 when none is). Never tappable.
    std::string lookFrom;
    std::vector<std::pair<std::string, int>> lookWhen;
    // A clue: the code it shows, for the code step `clueStep` of the level's solution chain, in the
    // order of that step's solution.
    std::string clueStep;
    std::vector<int> clueValues;
    // A hotspot placed on another one on purpose (a keyhole on a door): the name of that one.
    std::string within;
    // The part of the rect that takes taps, relative to it, where the picture's box is larger than
    // what it draws and would crowd its neighbours; the whole rect when not given.
    bool hasHit = false;
    Rect hit;
    std::vector<ObjectLayout> children;

    bool followsState() const { return !lookFrom.empty() || !lookWhen.empty(); }

    // The text in `language`, or English.
    const std::string& textFor(const std::string& language) const;
    int lookCount() const { return std::max({1, static_cast<int>(looks.size()), frames}); }
    // The picture of look k; looks past the listed pictures keep the last one.
    const std::string& pictureOf(int look) const;
    bool tappable() const { return kind != ObjectKind::Picture && kind != ObjectKind::Text && !followsState(); }
    // Offset and opacity of a tracked child at its parent's look `look`.
    Key keyAt(int look) const;
};

// A thing of a room whose look changes in play (a door, a lit candle, an item lying somewhere),
// with its states as conditions over the level state, in the solution chains' form.
struct ThingLayout {
    std::string name;
    int level = 0;  // the level of the file that declares it
    std::vector<std::pair<std::string, std::string>> states;  // state name, condition text
};

struct SceneLayout {
    int scene = 0;
    std::string background;  // picture drawn under everything; may be empty
    bool hideSlots = false;  // the level's inventory is neither drawn nor tapped here (level ends)
    // A code its background shows, as an object's clue.
    std::string clueStep;
    std::vector<int> clueValues;
    std::vector<ObjectLayout> objects;
};

// Every scene layout and the persistent objects, read from assets/layout/*.json.
class LayoutBook {
public:
    // Reads the files named in assets/layout/index.json; malformed entries are logged and skipped.
    void loadAll();
    // Parses one layout file's text into this book; false (logged) when it is not usable.
    bool loadText(const std::string& text, const std::string& fileName);

    const SceneLayout* scene(int number) const;
    const std::vector<ObjectLayout>& persistent() const { return persistent_; }
    // Inventory slots of level 1..10 (placed on every scene of the level).
    const std::vector<ObjectLayout>& slots(int level) const;
    const std::map<int, SceneLayout>& scenes() const { return scenes_; }
    // Every picture a layout names, for checks and preloading.
    std::vector<std::string> allPictures() const;
    // Pictures one scene draws, persistent objects and slots of `level` included.
    // With `onCanvasOnly`, objects placed off the canvas (and their children) are left out.
    std::vector<std::string> picturesOf(int scene, int level, bool onCanvasOnly = false) const;
    // A persistent object, or a child of one.
    bool isPersistent(const std::string& name) const;
    // The object is on the scene, among the slots of `level`, or persistent (children included).
    bool has(int scene, int level, const std::string& name) const;
    // Every placed object of that name on any scene or slot bar.
    std::vector<const ObjectLayout*> find(const std::string& name) const;
    // The things the layouts declare, and for each picture the state of each thing it draws.
    const std::map<std::string, ThingLayout>& things() const { return things_; }
    const std::map<std::string, std::map<std::string, std::string>>& pictureShows() const { return pictureShows_; }
    // Visits every object of every scene (children included); slots count as scene 0.
    void forEachObject(const std::function<void(int scene, const ObjectLayout&)>& visit) const;

private:
    std::map<int, SceneLayout> scenes_;
    std::vector<ObjectLayout> persistent_;
    std::map<int, std::vector<ObjectLayout>> slots_;
    std::map<std::string, ThingLayout> things_;
    std::map<std::string, std::map<std::string, std::string>> pictureShows_;
};

}  // namespace pm
