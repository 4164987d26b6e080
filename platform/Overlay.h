#pragma once

#include <cstdint>

#include "platform/Display.h"

namespace pm {

// Something the platform draws over the game, such as an advert: it may cover the canvas and take taps.
class IOverlay {
public:
    virtual ~IOverlay() = default;
    // Adds what it shows now to `list`, over the game.
    virtual void appendTo(DisplayList& list) = 0;
    // Changes whenever what it shows changes.
    virtual uint64_t revision() const = 0;
    // True while it covers the whole canvas and takes every tap (a full-screen advert).
    virtual bool coversCanvas() const = 0;
    // A tap at a canvas point; true when the overlay took it.
    virtual bool tapAt(Point p) = 0;
    // Whether a tap at the point would be the overlay's, without giving it.
    virtual bool takesTapAt(Point p) const = 0;
    // The player closes the full-screen part; false when none is shown.
    virtual bool closeFullScreen() = 0;
};

}  // namespace pm
