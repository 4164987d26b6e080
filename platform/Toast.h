#pragma once

#include <cstdint>
#include <string>

#include "platform/Clock.h"
#include "platform/Display.h"

namespace pm {

// A short message drawn over the game for a moment (the desktop's answer to a phone's toast).
class Toast {
public:
    explicit Toast(Clock& clock) : clock_(clock) {}
    // Shows `text` for about two seconds (four when `longer`), replacing any toast shown now.
    void show(const std::string& text, bool longer = false);
    bool shown() const { return !text_.empty(); }
    const std::string& text() const { return text_; }
    uint64_t revision() const { return revision_; }
    void appendTo(DisplayList& list, IDisplay& display) const;

private:
    Clock& clock_;
    std::string text_;
    uint64_t revision_ = 0;
    Clock::TimerId timer_ = 0;
};

}  // namespace pm
