#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Display.h"

namespace pm {

enum class ObjectKind { Picture, Text, Button, Hotspot, Dial, Clip, Slot, Panel };

// A placed object as the layout file describes it.
struct ObjectSpec {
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
    std::vector<ObjectSpec> children;

    // The text in `language`, or English.
    const std::string& textFor(const std::string& language) const;
    int lookCount() const { return looks.empty() ? 1 : static_cast<int>(looks.size()); }
    bool tappable() const { return kind != ObjectKind::Picture && kind != ObjectKind::Text; }
};

struct SceneLayout {
    int scene = 0;
    std::string background;  // picture drawn under everything; may be empty
    bool hideSlots = false;  // the level's inventory is neither drawn nor tapped here (level ends)
    std::vector<ObjectSpec> objects;
};

// Every scene layout and the persistent objects, read from assets/layout/*.json.
class LayoutBook {
public:
    // Reads the files named in assets/layout/index.json; malformed entries are logged and skipped.
    void loadAll();
    // Parses one layout file's text into this book; false (logged) when it is not usable.
    bool loadText(const std::string& text, const std::string& fileName);

    const SceneLayout* scene(int number) const;
    const std::vector<ObjectSpec>& persistent() const { return persistent_; }
    // Inventory slots of level 1..10 (placed on every scene of the level).
    const std::vector<ObjectSpec>& slots(int level) const;
    const std::map<int, SceneLayout>& scenes() const { return scenes_; }
    // Every picture a layout names, for checks and preloading.
    std::vector<std::string> allPictures() const;
    // Pictures one scene draws, persistent objects and slots of `level` included.
    std::vector<std::string> picturesOf(int scene, int level) const;

private:
    std::map<int, SceneLayout> scenes_;
    std::vector<ObjectSpec> persistent_;
    std::map<int, std::vector<ObjectSpec>> slots_;
};

}  // namespace pm
