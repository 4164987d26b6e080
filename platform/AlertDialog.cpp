/*
 * Runs a modal panel from opening to answer: show stores the texts and the callback, and each
 * appendTo lays the panel out afresh, draws it and keeps the button rectangles for later taps. A
 * mouse tap, a direct press and the keyboard focus all end in press, which closes the dialog
 * before it runs the callback. Opening, closing and moving the focus each raise the revision;
 * drawing leaves it alone.
 */
#include "platform/AlertDialog.h"

#include <algorithm>
#include <utility>

#include "platform/TextWrap.h"

namespace pm {

namespace {

constexpr float kPanelWidth = 500;
constexpr float kPadding = 24;
constexpr float kTitleSize = 26;
constexpr float kMessageSize = 20;
constexpr float kButtonHeight = 50;
constexpr float kButtonGap = 14;
constexpr float kButtonTextSize = 20;
// Labels keep clear of their button's rim; below these sizes a text would no longer read well.
constexpr float kLabelInset = 8;
constexpr float kSmallestLabel = 12;
constexpr float kSmallestScale = 0.55f;
// Line heights are multiples of the text size: a title at 26 takes 33.8 units a line.
constexpr float kTitleLine = 1.3f;
constexpr float kMessageLine = 1.35f;
constexpr float kLabelLine = 1.15f;

// The last byte is alpha: 0xB4 leaves the scene dimly visible behind the panel, while the colours
// below are opaque.
constexpr uint32_t kBackdrop = 0x0A141CB4;
constexpr uint32_t kRim = 0x6E4A1EFF;
constexpr uint32_t kCard = 0xF6EEDCFF;
constexpr uint32_t kInk = 0x2B2118FF;
constexpr uint32_t kButton = 0xC8963EFF;
constexpr uint32_t kButtonRim = 0x7A5522FF;
constexpr uint32_t kFocusRing = 0x3FE0FFFF;

}  // namespace

void AlertDialog::show(std::string title, std::string message, std::vector<std::string> buttons, Answer answer) {
    // Labels past the third are dropped, so the answer gets an index from 0 to 2.
    if (buttons.size() > 3) buttons.resize(3);
    open_ = true;
    ++revision_;
    title_ = std::move(title);
    message_ = std::move(message);
    buttons_ = std::move(buttons);
    answer_ = std::move(answer);
    // The old rectangles belong to the previous buttons; until the next appendTo fills them again,
    // a tap hits nothing.
    buttonRects_.clear();
    focus_ = -1;
}

bool AlertDialog::press(int index) {
    if (!open_ || index < 0 || index >= static_cast<int>(buttons_.size())) return false;
    // All state is settled before the answer runs, so the answer may call show for a follow-up
    // dialog without having it closed again here.
    open_ = false;
    ++revision_;
    focus_ = -1;
    // Moved to a local because a show inside the answer assigns answer_, which would otherwise
    // replace the function while it runs.
    Answer answer = std::move(answer_);
    answer_ = nullptr;
    if (answer) answer(index);
    return true;
}

void AlertDialog::tapAt(Point p) {
    for (size_t i = 0; i < buttonRects_.size(); ++i) {
        if (buttonRects_[i].contains(p)) {
            press(static_cast<int>(i));
            return;
        }
    }
}

AlertDialog::Layout AlertDialog::layout(IDisplay& display) const {
    Layout l;
    float inner = kPanelWidth - 2 * kPadding;
    // At least 1, so that a dialog without buttons does not divide by zero. Three buttons get (452
    // - 28) / 3, about 141.3 units each.
    size_t n = std::max<size_t>(buttons_.size(), 1);
    float bw = (inner - kButtonGap * (n - 1)) / n;

    // Every label at one size: the largest at which each fits its button on one line, else on two.
    float room = bw - 2 * kLabelInset;
    auto labelsFit = [&](float size, size_t most) {
        std::vector<std::vector<std::string>> lines;
        for (const std::string& label : buttons_) {
            lines.push_back(most == 1 ? std::vector<std::string>{label} : wrapText(label, room, size, display, true));
            if (lines.back().size() > most || widestLine(lines.back(), size, display, true) > room) return false;
        }
        // Stored only once every label fits, so a failed try leaves the layout untouched.
        l.buttonLines = std::move(lines);
        l.buttonSize = size;
        return true;
    };
    bool fitted = false;
    // One line is tried at every size from 20 down to 12 before two lines are, so a small single
    // line wins over a larger wrapped one.
    for (size_t most = 1; most <= 2 && !fitted; ++most) {
        for (float size = kButtonTextSize; size >= kSmallestLabel && !fitted; size -= 1) fitted = labelsFit(size, most);
    }
    if (!fitted) {
        // Nothing fits: the smallest size on two lines, each label as it wraps.
        l.buttonSize = kSmallestLabel;
        l.buttonLines.clear();
        for (const std::string& label : buttons_) l.buttonLines.push_back(wrapText(label, room, kSmallestLabel, display, true));
    }

    // Title and message shrink together until every line is inside the panel and the panel on the canvas.
    float height = 0;
    // The 0.001 keeps the last step, 0.55, from being lost to rounding as 0.05 is subtracted
    // repeatedly. When no scale fits, the texts stay at that last one.
    for (float scale = 1; scale >= kSmallestScale - 0.001f; scale -= 0.05f) {
        l.titleSize = kTitleSize * scale;
        l.messageSize = kMessageSize * scale;
        l.titleLines = wrapText(title_, inner, l.titleSize, display, true);
        l.messageLines = wrapText(message_, inner, l.messageSize, display);
        height = kPadding + l.titleLines.size() * l.titleSize * kTitleLine + 12 +
                 l.messageLines.size() * l.messageSize * kMessageLine + 22 + kButtonHeight + kPadding;
        bool inside = widestLine(l.titleLines, l.titleSize, display, true) <= inner &&
                      widestLine(l.messageLines, l.messageSize, display) <= inner;
        if (inside && height <= kCanvasHeight - 20) break;
    }
    // Caps a panel that never fitted at 465 units; the buttons are placed from its bottom edge and
    // so stay on the canvas.
    height = std::min(height, kCanvasHeight - 20);
    l.panel = {(kCanvasWidth - kPanelWidth) / 2, (kCanvasHeight - height) / 2, kPanelWidth, height};
    float by = l.panel.y + height - kPadding - kButtonHeight;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        l.buttonRects.push_back({l.panel.x + kPadding + i * (bw + kButtonGap), by, bw, kButtonHeight});
    }
    return l;
}

void AlertDialog::moveFocus(bool forward) {
    if (!open_ || buttons_.empty()) return;
    int count = static_cast<int>(buttons_.size());
    // Adding count - 1 steps back without a negative remainder: of three buttons, 0 goes to (0 +
    // 2) % 3 = 2. With no focus yet, forward starts at the first button and backward at the last.
    focus_ = focus_ < 0 ? (forward ? 0 : count - 1) : (focus_ + (forward ? 1 : count - 1)) % count;
    ++revision_;
}

bool AlertDialog::pressFocused() { return focus_ >= 0 && press(focus_); }

void AlertDialog::appendTo(DisplayList& list, IDisplay& display) {
    if (!open_) return;
    Layout l = layout(display);
    // tapAt tests against these, so taps match what was last drawn.
    buttonRects_ = l.buttonRects;
    auto fill = [&](Rect r, uint32_t color) { list.items.push_back(DrawItem::fill(r, color)); };
    auto text = [&](const std::string& s, Rect r, float size, bool bold, TextAlign align) {
        list.items.push_back(DrawItem::text(s, r, {.size = size, .color = kInk, .align = align, .bold = bold}));
    };
    // Items are drawn back to front, so each rim is a larger rectangle mostly covered by the next
    // fill.
    fill({0, 0, kCanvasWidth, kCanvasHeight}, kBackdrop);
    fill({l.panel.x - 4, l.panel.y - 4, l.panel.w + 8, l.panel.h + 8}, kRim);
    fill(l.panel, kCard);
    float y = l.panel.y + kPadding;
    float inner = l.panel.w - 2 * kPadding;
    for (const auto& line : l.titleLines) {
        text(line, {l.panel.x + kPadding, y, inner, l.titleSize * kTitleLine}, l.titleSize, true, TextAlign::Center);
        y += l.titleSize * kTitleLine;
    }
    y += 12;
    for (const auto& line : l.messageLines) {
        text(line, {l.panel.x + kPadding, y, inner, l.messageSize * kMessageLine}, l.messageSize, false,
             TextAlign::Center);
        y += l.messageSize * kMessageLine;
    }
    for (size_t i = 0; i < buttons_.size(); ++i) {
        Rect r = l.buttonRects[i];
        // The keyboard's focus ring, in the colour it has over the scene.
        if (static_cast<int>(i) == focus_) fill({r.x - 6, r.y - 6, r.w + 12, r.h + 12}, kFocusRing);
        fill({r.x - 2, r.y - 2, r.w + 4, r.h + 4}, kButtonRim);
        fill(r, kButton);
        const std::vector<std::string>& lines = l.buttonLines[i];
        float lineHeight = l.buttonSize * kLabelLine;
        // Centres the block of lines in the button: two lines at size 20 take 46 of its 50 units
        // and start 2 below the top.
        float ly = r.y + (r.h - lineHeight * lines.size()) / 2;
        for (const std::string& line : lines) {
            text(line, {r.x + kLabelInset, ly, r.w - 2 * kLabelInset, lineHeight}, l.buttonSize, true, TextAlign::Center);
            ly += lineHeight;
        }
    }
}

}  // namespace pm
