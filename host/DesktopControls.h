#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Services.h"

namespace pm {

class SceneDirector;
class SceneObject;

// The keys of keyboard play and of the hotspot reveal. Reveal and Unreveal are the press and the
// release of the reveal key (Space in the window).
enum class ControlKey { Tab, ShiftTab, Enter, Left, Right, Escape, Reveal, Unreveal };

// The script runner's word for a key ("tab", "shift-tab", "enter", ...).
const char* controlKeyWord(ControlKey key);
// The key a runner word names; nullopt for a word that names none.
std::optional<ControlKey> controlKeyFromWord(std::string_view word);

// How an outline looks: its opaque line and the light fill inside, as 0xRRGGBBAA, and its weight
// (1 is a line of 2 canvas units). The dark halos on either side of the line are the same for
// every style, so that it shows on light rooms as on dark ones.
struct OutlineStyle {
    uint32_t line;
    uint32_t fill;
    float weight = 1;
};
inline constexpr OutlineStyle kRevealOutline{0xFFF4D8FF, 0xFFF4D838, 1};
// The focus is a cool colour, apart from the warm gold of the rooms' frames and buttons.
inline constexpr OutlineStyle kFocusOutline{0x3FE0FFFF, 0x3FE0FF26, 1.5f};

// Adds a soft rounded outline just outside `around` (canvas units) to `list`, kept on the canvas.
void appendOutline(DisplayList& list, Rect around, const OutlineStyle& style);

// The turn arrows of rooms with several walls, by the side of the screen they point to.
enum class TurnSide { Left, Right };
struct TurnButton {
    const char* object;
    TurnSide side;
};
// Every turn arrow of the game; a unit test keeps it in step with the turn pictures of the layouts.
const std::vector<TurnButton>& turnButtons();

// What the host does after a control key: the key's own work is done by then.
struct ControlOutcome {
    enum class Then { Nothing, BackKey, TapAt };
    Then then = Then::Nothing;
    Point at;  // TapAt: the canvas point a click there would tap
};

// Keyboard play and the hotspot reveal of the desktop: a focus ring moved over the tappable
// objects in reading order, Enter and the arrows as clicks, Escape as a dialog's declining button,
// and outlines of every tappable object while the reveal is held. It reads the game and never
// changes it, apart from the taps and answers it hands on.
class DesktopControls {
public:
    // `sceneTakes` says whether a tap at a canvas point would reach the scene rather than a layer
    // over it (the host's stack answers it).
    DesktopControls(SceneDirector& director, const Services& services, std::function<bool(Point)> sceneTakes);
    ~DesktopControls();
    DesktopControls(const DesktopControls&) = delete;
    DesktopControls& operator=(const DesktopControls&) = delete;

    // Handles one key; the outcome says what the host must do on top (a click, the back key).
    ControlOutcome key(ControlKey key);

    // A press at `p`; `onNothing` when no object or strip would take a tap there. A press held
    // still there for a while reveals the hotspots until the release. Any press hides the focus ring.
    void pointerDown(Point p, bool onNothing);
    // The held pointer moved; moving away ends a long press before it reveals.
    void pointerMove(Point p);
    // The release; true when the press revealed, so that the release must not tap.
    bool pointerUp();

    // True while the reveal key is held or a long press reveals.
    bool revealed() const { return revealKey_ || revealPress_; }
    // The objects outlined now, in reading order; empty while nothing is revealed.
    std::vector<SceneObject*> revealedObjects();
    // The object the focus ring is drawn round now ("dialog:LABEL" for a button of an open dialog);
    // empty when there is none on screen.
    std::string focused();
    // Every object a player could tap now, in reading order (what the reveal outlines).
    std::vector<SceneObject*> tappableObjects();
    // What Tab moves over: the tappable objects but the empty slots and the inert ones (a locked
    // level's button), the room first, then the held items, then the buttons that stay on every scene.
    std::vector<SceneObject*> focusOrder();
    // A canvas point where a click would tap `o` itself; nullopt when none would.
    std::optional<Point> clickPoint(SceneObject& o);

    // Adds the outlines and the focus ring to `list`, over the scene.
    void appendTo(DisplayList& list);

private:
    // Where an object stands in the focus order: the room first, then the held items, then the
    // buttons that stay on every scene; within each, top to bottom and left to right.
    struct Place {
        int group;
        float y;
        float x;
        bool operator<(const Place& o) const {
            if (group != o.group) return group < o.group;
            return y != o.y ? y < o.y : x < o.x;
        }
    };
    Place placeOf(const SceneObject& o) const;
    // Forgets the focus when the scene is no longer the one it was set on.
    void followScene();
    void moveFocus(bool forward);
    ControlOutcome tapFocused();
    ControlOutcome turn(TurnSide side);
    ControlOutcome escape();
    SceneObject* focusedObject();
    void setRevealPress(bool on);
    void cancelLongPress();

    SceneDirector& director_;
    Services services_;
    std::function<bool(Point)> sceneTakes_;
    std::string focus_;
    Place focusPlace_{};
    int focusScene_ = 0;
    bool revealKey_ = false;
    bool revealPress_ = false;
    Clock::TimerId longPress_ = 0;
    Point pressedAt_;
};

}  // namespace pm
