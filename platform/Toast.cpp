/*
 * Holds one message at a time, cleared by a clock timer; the revision moves on at both changes so
 * a viewer knows to redraw.
 */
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
    constexpr float kSize = 18;
    // Twenty units of padding on each side; long texts stop short of the canvas edges.
    float width = std::min(display.measureText(text_, kSize) + 40, kCanvasWidth - 40);
    Rect box{(kCanvasWidth - width) / 2, kCanvasHeight - 90, width, 40};
    DrawItem back;
    back.kind = DrawItem::Kind::Fill;
    back.rect = box;
    back.color = 0x10181EE0;
    list.items.push_back(back);
    DrawItem label;
    label.kind = DrawItem::Kind::Text;
    label.source = text_;
    label.rect = box;
    label.fontSize = kSize;
    label.color = 0xF6EEDCFF;
    label.align = TextAlign::Center;
    list.items.push_back(label);
}

}  // namespace pm
