#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/engine/Layout.h"

namespace pm {

// A tap handler with its name; the name makes arming the same handler twice a no-op.
struct Handler {
    std::string name;
    std::function<void()> run;
};

// A placed object of a scene, created afresh from its layout entry.
class SceneObject {
public:
    explicit SceneObject(const ObjectLayout& entry, SceneObject* parent = nullptr);

    const ObjectLayout& entry() const { return *entry_; }
    const std::string& name() const { return entry_->name; }
    SceneObject* parent() const { return parent_; }

    int look = 1;
    Point pos;  // relative to the parent
    bool visible = true;
    float alpha = 1.0f;
    bool playing = false;  // advancing one look per tick by itself
    bool inert = false;    // armed, but a tap does nothing now (a locked level's button): keys pass it by
    std::vector<Handler> handlers;  // armed, in arming order (at most two)
    std::vector<std::unique_ptr<SceneObject>> children;
    // Actions a clip runs when it reaches a look while playing.
    std::map<int, std::function<void()>> atLook;

    int lookCount() const { return entry_->lookCount(); }
    Point placedPos() const { return {entry_->rect.x, entry_->rect.y}; }
    // Top-left corner on the canvas.
    Point canvasPos() const;
    Rect canvasRect() const;
    // The part of it on the canvas that takes taps: its layout's hit area, or all of it.
    Rect tapRect() const;
    // The opacity its track gives it at its parent's look (1 without a track).
    float trackAlpha() const;
    // Visible itself and all its parents.
    bool shownChain() const;
    // Visible and inside the canvas.
    bool onCanvas() const;
    bool armed() const { return !handlers.empty(); }
    bool hasHandler(const std::string& handlerName) const;
    SceneObject* findChild(const std::string& childName);
    // Back to look 1, placed position and visibility, disarmed.
    void resetToPlaced();

private:
    const ObjectLayout* entry_;
    SceneObject* parent_;
};

}  // namespace pm
