#include "platform/Toast.h"

#include <algorithm>

namespace pm {

void Toast::show(const std::string& text, bool longer) {
    // Left running, the former toast's timer would clear this one early.
    if (timer_) clock_.cancel(timer_);
    text_ = text;
    ++revision_;
    timer_ = clock_.after(longer ? 4000 : 2000, [this] {
        text_.clear();
        timer_ = 0;
        ++revision_;
    });
}

void Toast::appendTo(DisplayList& list, IDisplay& display) const {
    if (text_.empty()) return;
    // At the top, between the menu and sound buttons and the inventory column: the buttons that
    // lead on (continue, back) lie at the bottom and stay clear.
    constexpr float kLargest = 18;
    constexpr float kSmallest = 11;
    constexpr float kWidest = 500;
    float size = kLargest;
    while (size > kSmallest && display.measureText(text_, size) + 40 > kWidest) size -= 1;
    float width = std::min(display.measureText(text_, size) + 40, kWidest);
    Rect box{(kCanvasWidth - width) / 2, 14, width, 40};
    list.items.push_back(DrawItem::fill(box, 0x10181EE0));
    list.items.push_back(DrawItem::text(text_, box, {.size = size, .color = 0xF6EEDCFF, .align = TextAlign::Center}));
}

}  // namespace pm
