/*
 * Builds a tree of placed objects from a layout entry and answers where each one lies and whether
 * it is seen. Canvas position and visibility are worked out on demand by walking up the parents,
 * so moving or hiding a parent affects its whole subtree with nothing cached. The entry is kept by
 * pointer, so the layout must outlive the object.
 */
#include "game/engine/SceneObject.h"

#include <algorithm>

namespace pm {

SceneObject::SceneObject(const ObjectLayout& entry, SceneObject* parent) : entry_(&entry), parent_(parent) {
    for (const ObjectLayout& child : entry.children) children.push_back(std::make_unique<SceneObject>(child, this));
    resetToPlaced();
}

void SceneObject::resetToPlaced() {
    look = 1;
    pos = placedPos();
    visible = entry_->visible;
    alpha = entry_->alpha;
    playing = entry_->autoplay;
    inert = false;
    handlers.clear();
    for (auto& child : children) child->resetToPlaced();
}

Point SceneObject::canvasPos() const {
    if (!parent_) return pos;
    Point p = parent_->canvasPos();
    // The key is chosen by the parent's look, not the object's own: with the parent at x 100,
    // pos.x 20 and a key dx of 5, the object lies at 125.
    ObjectLayout::Key key = entry_->keyAt(parent_->look);
    return {p.x + pos.x + key.dx, p.y + pos.y + key.dy};
}

float SceneObject::trackAlpha() const { return parent_ ? entry_->keyAt(parent_->look).alpha : 1.0f; }

Rect SceneObject::canvasRect() const {
    Point p = canvasPos();
    return {p.x, p.y, entry_->rect.w, entry_->rect.h};
}

Rect SceneObject::tapRect() const {
    Rect r = canvasRect();
    if (entry_->hasHit) r = {r.x + entry_->hit.x, r.y + entry_->hit.y, entry_->hit.w, entry_->hit.h};
    return r;
}

bool SceneObject::shownChain() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (!o->visible) return false;
    }
    return true;
}

bool SceneObject::onCanvas() const { return shownChain() && canvasRect().touchesCanvas(); }

bool SceneObject::hasHandler(const std::string& handlerName) const {
    return std::any_of(handlers.begin(), handlers.end(), [&](const Handler& h) { return h.name == handlerName; });
}

// Searches depth first, a child's whole subtree before its next sibling, so the first match in
// that order wins among duplicate names. The object itself is not tested.
SceneObject* SceneObject::findChild(const std::string& childName) {
    for (auto& child : children) {
        if (child->name() == childName) return child.get();
        if (SceneObject* deeper = child->findChild(childName)) return deeper;
    }
    return nullptr;
}

}  // namespace pm
