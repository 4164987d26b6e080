#include "host/DesktopControls.h"

#include <algorithm>
#include <cmath>

#include "game/engine/SceneDirector.h"
#include "platform/AlertDialog.h"
#include "platform/Overlay.h"
#include "support/utils/RateUtil.h"

namespace pm {

namespace {

struct KeyWord {
    ControlKey key;
    const char* word;
};
constexpr KeyWord kKeyWords[] = {
    {ControlKey::Tab, "tab"},       {ControlKey::ShiftTab, "shift-tab"}, {ControlKey::Enter, "enter"},
    {ControlKey::Left, "left"},     {ControlKey::Right, "right"},        {ControlKey::Escape, "escape"},
    {ControlKey::Reveal, "reveal"}, {ControlKey::Unreveal, "unreveal"},
};

// A press held this long without moving reveals; a phone's long press takes about as long.
constexpr int64_t kLongPressMs = 600;
// A finger or a hand on the mouse wobbles a little while it holds still.
constexpr float kStillDistance = 8;

// The outline's parts at weight 1, from its outer edge inwards: a dark halo, the line, a dark halo,
// the fill. The corner pictures draw the same bands round an arc of radius kCorner, and are drawn
// larger for a heavier outline.
constexpr float kCorner = 8;
constexpr float kOuterHalo = 1.25f;
constexpr float kLine = 2.0f;
constexpr float kInnerHalo = 1.0f;
constexpr float kInside = kOuterHalo + kLine + kInnerHalo;
constexpr uint32_t kOuterHaloColor = 0x0000008C;
constexpr uint32_t kInnerHaloColor = 0x00000059;
// The line lies just outside the object, so that the object's own edge stays in view.
constexpr float kGap = 3;

// A rectangle kept inside the canvas and at least two corners (of `corner` units) wide and high.
Rect outlineRect(Rect r, float gap, float corner) {
    float x0 = std::max(r.x - gap, 0.0f);
    float y0 = std::max(r.y - gap, 0.0f);
    float x1 = std::min(r.x + r.w + gap, kCanvasWidth);
    float y1 = std::min(r.y + r.h + gap, kCanvasHeight);
    auto widen = [corner](float& lo, float& hi, float limit) {
        if (hi - lo >= 2 * corner) return;
        float mid = (lo + hi) / 2;
        lo = std::clamp(mid - corner, 0.0f, limit - 2 * corner);
        hi = lo + 2 * corner;
    };
    widen(x0, x1, kCanvasWidth);
    widen(y0, y1, kCanvasHeight);
    return {x0, y0, x1 - x0, y1 - y0};
}

void fill(DisplayList& list, Rect r, uint32_t color) {
    if (r.w <= 0 || r.h <= 0 || (color & 0xFF) == 0) return;
    list.items.push_back(DrawItem::fill(r, color));
}

void picture(DisplayList& list, const char* path, Rect r, uint32_t tint) {
    if ((tint & 0xFF) == 0) return;
    list.items.push_back(DrawItem::picture(path, r, 1.0f, tint));
}

}  // namespace

const char* controlKeyWord(ControlKey key) {
    for (const KeyWord& k : kKeyWords) {
        if (k.key == key) return k.word;
    }
    return "";
}

std::optional<ControlKey> controlKeyFromWord(std::string_view word) {
    for (const KeyWord& k : kKeyWords) {
        if (word == k.word) return k.key;
    }
    return std::nullopt;
}

const std::vector<TurnButton>& turnButtons() {
    static const std::vector<TurnButton> table = {
        {"moveFr52", TurnSide::Right}, {"moveFr52_2", TurnSide::Left}, {"moveFr53", TurnSide::Left},
        {"moveFr54", TurnSide::Right}, {"moveFr93", TurnSide::Right},  {"moveFr94", TurnSide::Left},
        {"backFr174", TurnSide::Right}, {"backFr196", TurnSide::Left}, {"backFr197", TurnSide::Left},
    };
    return table;
}

void appendOutline(DisplayList& list, Rect around, const OutlineStyle& style) {
    const float k = std::max(style.weight, 0.25f);
    const float corner = kCorner * k, inside = kInside * k;
    Rect r = outlineRect(around, kGap * k, corner);
    float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
    float across = r.w - 2 * corner, down = r.h - 2 * corner;
    // The fill first, the line over it; no two parts overlap, so no part is blended twice.
    fill(list, {x0 + inside, y0 + corner, r.w - 2 * inside, down}, style.fill);
    fill(list, {x0 + corner, y0 + inside, across, corner - inside}, style.fill);
    fill(list, {x0 + corner, y1 - corner, across, corner - inside}, style.fill);
    struct Band {
        float from;
        float width;
        uint32_t color;
    };
    const Band bands[] = {{0, kOuterHalo * k, kOuterHaloColor},
                          {kOuterHalo * k, kLine * k, style.line},
                          {(kOuterHalo + kLine) * k, kInnerHalo * k, kInnerHaloColor}};
    for (const Band& b : bands) {
        fill(list, {x0 + corner, y0 + b.from, across, b.width}, b.color);
        fill(list, {x0 + corner, y1 - b.from - b.width, across, b.width}, b.color);
        fill(list, {x0 + b.from, y0 + corner, b.width, down}, b.color);
        fill(list, {x1 - b.from - b.width, y0 + corner, b.width, down}, b.color);
    }
    struct Corner {
        const char* ring;
        const char* inside;
        float x;
        float y;
    };
    const Corner corners[] = {
        {"pictures/controls/outline_ring_tl.svg", "pictures/controls/outline_fill_tl.svg", x0, y0},
        {"pictures/controls/outline_ring_tr.svg", "pictures/controls/outline_fill_tr.svg", x1 - corner, y0},
        {"pictures/controls/outline_ring_bl.svg", "pictures/controls/outline_fill_bl.svg", x0, y1 - corner},
        {"pictures/controls/outline_ring_br.svg", "pictures/controls/outline_fill_br.svg", x1 - corner, y1 - corner},
    };
    for (const Corner& c : corners) {
        picture(list, c.inside, {c.x, c.y, corner, corner}, style.fill);
        // The ring's halos are black in the picture: the tint colours its line alone.
        picture(list, c.ring, {c.x, c.y, corner, corner}, style.line);
    }
}

DesktopControls::DesktopControls(SceneDirector& director, const Services& services,
                                 std::function<bool(Point)> sceneTakes)
    : director_(director), services_(services), sceneTakes_(std::move(sceneTakes)) {}

DesktopControls::~DesktopControls() { cancelLongPress(); }

DesktopControls::Place DesktopControls::placeOf(const SceneObject& o) const {
    Rect r = o.canvasRect();
    int group = o.entry().kind == ObjectKind::Slot ? 1 : director_.layouts().isPersistent(o.name()) ? 2 : 0;
    return {group, r.y, r.x};
}

std::optional<Point> DesktopControls::clickPoint(SceneObject& o) {
    Rect r = o.canvasRect();
    float x0 = std::max(r.x, 0.0f), y0 = std::max(r.y, 0.0f);
    float x1 = std::min(r.x + r.w, kCanvasWidth), y1 = std::min(r.y + r.h, kCanvasHeight);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    auto reaches = [&](Point p) { return sceneTakes_(p) && director_.objectAt(p) == &o; };
    Point centre{(x0 + x1) / 2, (y0 + y1) / 2};
    if (reaches(centre)) return centre;
    // Partly covered (by a panel, another hotspot, a layer over the scene): the free point nearest the centre.
    constexpr int kSteps = 9;
    std::optional<Point> best;
    float bestDistance = 0;
    for (int i = 0; i < kSteps; ++i) {
        for (int j = 0; j < kSteps; ++j) {
            Point p{x0 + (x1 - x0) * (i + 0.5f) / kSteps, y0 + (y1 - y0) * (j + 0.5f) / kSteps};
            float d = std::hypot(p.x - centre.x, p.y - centre.y);
            if ((!best || d < bestDistance) && reaches(p)) {
                best = p;
                bestDistance = d;
            }
        }
    }
    return best;
}

std::vector<SceneObject*> DesktopControls::tappableObjects() {
    std::vector<SceneObject*> out;
    if (director_.splashShown() || services_.dialog->isOpen()) return out;
    if (services_.overlay && services_.overlay->coversCanvas()) return out;
    for (SceneObject* o : director_.allObjects()) {
        if (!o->entry().tappable() || !o->armed() || !director_.whyNotTappable(*o).empty()) continue;
        if (clickPoint(*o)) out.push_back(o);
    }
    // Top to bottom, then left to right; objects at the same place keep their drawing order.
    std::stable_sort(out.begin(), out.end(), [](SceneObject* a, SceneObject* b) {
        Rect ra = a->canvasRect(), rb = b->canvasRect();
        return ra.y != rb.y ? ra.y < rb.y : ra.x < rb.x;
    });
    return out;
}

std::vector<SceneObject*> DesktopControls::focusOrder() {
    std::vector<SceneObject*> out;
    for (SceneObject* o : tappableObjects()) {
        // An empty slot is armed but a tap on it does nothing; nor does an object the game marks inert.
        if ((o->entry().kind == ObjectKind::Slot && o->look == 1) || o->inert) continue;
        out.push_back(o);
    }
    std::stable_sort(out.begin(), out.end(), [this](SceneObject* a, SceneObject* b) { return placeOf(*a) < placeOf(*b); });
    return out;
}

std::vector<SceneObject*> DesktopControls::revealedObjects() {
    if (!revealed()) return {};
    return tappableObjects();
}

void DesktopControls::followScene() {
    if (director_.scene() == focusScene_) return;
    // The scene change itself redraws, so the ring goes with it.
    focusScene_ = director_.scene();
    focus_.clear();
}

SceneObject* DesktopControls::focusedObject() {
    followScene();
    if (focus_.empty()) return nullptr;
    for (SceneObject* o : focusOrder()) {
        if (o->name() == focus_) return o;
    }
    return nullptr;
}

std::string DesktopControls::focused() {
    if (services_.dialog && services_.dialog->isOpen()) {
        int button = services_.dialog->focusedButton();
        return button < 0 ? "" : "dialog:" + services_.dialog->buttons()[static_cast<size_t>(button)];
    }
    SceneObject* o = focusedObject();
    return o ? o->name() : "";
}

void DesktopControls::moveFocus(bool forward) {
    // An open dialog takes every tap, so the ring moves over its buttons instead.
    if (services_.dialog && services_.dialog->isOpen()) {
        services_.dialog->moveFocus(forward);
        director_.touch();
        return;
    }
    followScene();
    std::vector<SceneObject*> order = focusOrder();
    if (order.empty()) return;
    auto at = std::find_if(order.begin(), order.end(), [&](SceneObject* o) { return o->name() == focus_; });
    SceneObject* next = nullptr;
    if (at != order.end()) {
        size_t i = static_cast<size_t>(at - order.begin());
        next = order[(i + (forward ? 1 : order.size() - 1)) % order.size()];
    } else if (focus_.empty()) {
        next = forward ? order.front() : order.back();
    } else {
        // The focused object went away (taken, hidden, covered): go on from where it was.
        auto before = [](Place a, Place b) { return a < b; };
        if (forward) {
            auto after = std::find_if(order.begin(), order.end(),
                                      [&](SceneObject* o) { return before(focusPlace_, placeOf(*o)); });
            next = after != order.end() ? *after : order.front();
        } else {
            auto upTo = std::find_if(order.rbegin(), order.rend(),
                                     [&](SceneObject* o) { return before(placeOf(*o), focusPlace_); });
            next = upTo != order.rend() ? *upTo : order.back();
        }
    }
    focus_ = next->name();
    focusPlace_ = placeOf(*next);
    director_.touch();
}

ControlOutcome DesktopControls::tapFocused() {
    if (services_.dialog && services_.dialog->isOpen()) {
        if (services_.dialog->pressFocused()) director_.touch();
        return {};
    }
    SceneObject* o = focusedObject();
    if (!o) return {};
    std::optional<Point> p = clickPoint(*o);
    if (!p) return {};
    focusPlace_ = placeOf(*o);
    return {ControlOutcome::Then::TapAt, *p};
}

ControlOutcome DesktopControls::turn(TurnSide side) {
    for (SceneObject* o : tappableObjects()) {
        for (const TurnButton& b : turnButtons()) {
            if (b.side != side || o->name() != b.object) continue;
            if (std::optional<Point> p = clickPoint(*o)) return {ControlOutcome::Then::TapAt, *p};
        }
    }
    return {};
}

ControlOutcome DesktopControls::escape() {
    AlertDialog& dialog = *services_.dialog;
    if (!dialog.isOpen()) return {ControlOutcome::Then::BackKey, {}};
    // The library's prompts put the declining button first and the quit dialog ("More Games",
    // "Yes", "No") puts it last. On the rate prompt a phone's back key decides nothing, as
    // "Ask Me Later" does; "Don't ask again" would be for good.
    const std::vector<std::string>& buttons = dialog.buttons();
    size_t count = buttons.size();
    bool ratePrompt = buttons == std::vector<std::string>{RateUtil::rateButtonLabel, RateUtil::remindButtonLabel,
                                                          RateUtil::cancelButtonLabel};
    int declining = ratePrompt ? 1 : count == 3 ? 2 : 0;
    if (count > 0) dialog.press(declining);
    director_.touch();
    return {};
}

ControlOutcome DesktopControls::key(ControlKey key) {
    switch (key) {
        case ControlKey::Tab: moveFocus(true); return {};
        case ControlKey::ShiftTab: moveFocus(false); return {};
        case ControlKey::Enter: return tapFocused();
        case ControlKey::Left: return turn(TurnSide::Left);
        case ControlKey::Right: return turn(TurnSide::Right);
        case ControlKey::Escape: return escape();
        case ControlKey::Reveal:
        case ControlKey::Unreveal:
            if (revealKey_ != (key == ControlKey::Reveal)) {
                revealKey_ = key == ControlKey::Reveal;
                director_.touch();
            }
            return {};
    }
    return {};
}

void DesktopControls::setRevealPress(bool on) {
    if (revealPress_ == on) return;
    revealPress_ = on;
    director_.touch();
}

void DesktopControls::cancelLongPress() {
    if (longPress_ && services_.clock) services_.clock->cancel(longPress_);
    longPress_ = 0;
}

void DesktopControls::pointerDown(Point p, bool onNothing) {
    if (!focus_.empty()) {
        focus_.clear();
        director_.touch();
    }
    cancelLongPress();
    setRevealPress(false);
    if (!onNothing || !services_.clock) return;
    pressedAt_ = p;
    longPress_ = services_.clock->after(kLongPressMs, [this] {
        longPress_ = 0;
        setRevealPress(true);
    });
}

void DesktopControls::pointerMove(Point p) {
    if (longPress_ && std::hypot(p.x - pressedAt_.x, p.y - pressedAt_.y) > kStillDistance) cancelLongPress();
}

bool DesktopControls::pointerUp() {
    cancelLongPress();
    bool revealedByPress = revealPress_;
    setRevealPress(false);
    return revealedByPress;
}

void DesktopControls::appendTo(DisplayList& list) {
    for (SceneObject* o : revealedObjects()) appendOutline(list, o->canvasRect(), kRevealOutline);
    if (SceneObject* o = focusedObject()) appendOutline(list, o->canvasRect(), kFocusOutline);
}

}  // namespace pm
