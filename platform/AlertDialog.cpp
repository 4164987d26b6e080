/*
 * Keeps the state of one modal dialog and turns it into draw items over the canvas. Showing a
 * dialog fills in that state; each drawing pass wraps the texts, lays the panel out afresh and
 * stores the button rectangles, so taps are tested against the layout last drawn. Taps and the
 * keyboard focus both end in press, which closes the dialog and hands the button's index to the
 * answer.
 */
#include "platform/AlertDialog.h"

#include <algorithm>
#include <utility>

namespace pm {

namespace {

constexpr float kPanelWidth = 500;
constexpr float kPadding = 24;
constexpr float kTitleSize = 26;
constexpr float kMessageSize = 20;
constexpr float kButtonHeight = 50;
constexpr float kButtonGap = 14;
constexpr float kButtonTextSize = 20;

// Colours are 0xRRGGBBAA: the backdrop's last byte, 0xB4 or 180 of 255, lets the scene show
// through, while the others are opaque.
constexpr uint32_t kBackdrop = 0x0A141CB4;
constexpr uint32_t kRim = 0x6E4A1EFF;
constexpr uint32_t kCard = 0xF6EEDCFF;
constexpr uint32_t kInk = 0x2B2118FF;
constexpr uint32_t kButton = 0xC8963EFF;
constexpr uint32_t kButtonRim = 0x7A5522FF;
constexpr uint32_t kFocusRing = 0x3FE0FFFF;

// Length of the UTF-8 sequence that starts with `lead`.
size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    // A stray continuation byte or invalid lead counts as one byte, so the caller still moves
    // forward.
    return 1;
}

// Characters of three or more bytes (CJK and the like) may break anywhere.
bool breaksAnywhere(const std::string& ch) { return ch.size() >= 3; }

}  // namespace

// Fills lines greedily: a token joins the line while the measured whole still fits. Tokens are
// never split, so a word wider than `width` gets a line of its own that exceeds it.
std::vector<std::string> wrapText(const std::string& text, float width, float fontSize, IDisplay& display) {
    // Tokens: runs of non-space Latin/Cyrillic characters, single wide characters, and spaces.
    std::vector<std::string> tokens;
    std::string word;
    auto flush = [&] {
        if (!word.empty()) tokens.push_back(std::move(word));
        // A moved-from string has an unspecified value, so it is emptied before the next word.
        word.clear();
    };
    for (size_t i = 0; i < text.size();) {
        // A sequence cut off by the end of the text is clipped to the bytes that remain.
        size_t n = std::min(sequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        std::string ch = text.substr(i, n);
        i += n;
        if (ch == "\n") {
            flush();
            tokens.push_back("\n");
        } else if (ch == " ") {
            flush();
            tokens.push_back(" ");
        } else if (breaksAnywhere(ch)) {
            flush();
            tokens.push_back(ch);
        } else {
            word += ch;
        }
    }
    flush();

    std::vector<std::string> lines;
    std::string line;
    for (const std::string& token : tokens) {
        if (token == "\n") {
            lines.push_back(line);
            line.clear();
            continue;
        }
        if (token == " " && line.empty()) continue;
        std::string candidate = line + token;
        // An empty line takes its first token unmeasured; otherwise an overlong word would push an
        // empty line before it.
        if (!line.empty() && display.measureText(candidate, fontSize) > width) {
            while (!line.empty() && line.back() == ' ') line.pop_back();
            lines.push_back(line);
            // A space that overflows is used up by the break; any other token starts the next
            // line.
            line = token == " " ? "" : token;
        } else {
            line = std::move(candidate);
        }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // Empty text still gives one empty line, which takes up height in the layout; a final newline
    // adds none.
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

void AlertDialog::show(std::string title, std::string message, std::vector<std::string> buttons, Answer answer) {
    if (buttons.size() > 3) buttons.resize(3);
    open_ = true;
    ++revision_;
    title_ = std::move(title);
    message_ = std::move(message);
    buttons_ = std::move(buttons);
    answer_ = std::move(answer);
    // The previous dialog's rectangles are dropped, so a tap hits nothing until appendTo has laid
    // out the new one.
    buttonRects_.clear();
    focus_ = -1;
}

bool AlertDialog::press(int index) {
    if (!open_ || index < 0 || index >= static_cast<int>(buttons_.size())) return false;
    open_ = false;
    ++revision_;
    focus_ = -1;
    // Moved out before it runs, because the answer may call show, which sets answer_ for a new
    // dialog that must stay open.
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
    l.titleLines = wrapText(title_, inner, kTitleSize, display);
    l.messageLines = wrapText(message_, inner, kMessageSize, display);
    // One title line and one message line give 24 + 33.8 + 12 + 27 + 22 + 50 + 24 = 192.8. The cap
    // is 465, which leaves 10 units above and below.
    float height = kPadding + l.titleLines.size() * kTitleSize * 1.3f + 12 +
                   l.messageLines.size() * kMessageSize * 1.35f + 22 + kButtonHeight + kPadding;
    height = std::min(height, kCanvasHeight - 20);
    l.panel = {(kCanvasWidth - kPanelWidth) / 2, (kCanvasHeight - height) / 2, kPanelWidth, height};
    // Counting at least one button avoids a division by zero. The inner width is 452, so two
    // buttons get (452 - 14) / 2 = 219 each.
    size_t n = std::max<size_t>(buttons_.size(), 1);
    float bw = (inner - kButtonGap * (n - 1)) / n;
    float by = l.panel.y + height - kPadding - kButtonHeight;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        l.buttonRects.push_back({l.panel.x + kPadding + i * (bw + kButtonGap), by, bw, kButtonHeight});
    }
    return l;
}

void AlertDialog::moveFocus(bool forward) {
    if (!open_ || buttons_.empty()) return;
    int count = static_cast<int>(buttons_.size());
    // Without a focus, forward starts at the first button and backward at the last. Adding count -
    // 1 steps back without a negative remainder: from 0 of 3, (0 + 2) % 3 = 2.
    focus_ = focus_ < 0 ? (forward ? 0 : count - 1) : (focus_ + (forward ? 1 : count - 1)) % count;
    ++revision_;
}

bool AlertDialog::pressFocused() { return focus_ >= 0 && press(focus_); }

void AlertDialog::appendTo(DisplayList& list, IDisplay& display) {
    if (!open_) return;
    Layout l = layout(display);
    // Kept for tapAt, which has no display to measure text with.
    buttonRects_ = l.buttonRects;
    auto fill = [&](Rect r, uint32_t color) {
        DrawItem item;
        item.kind = DrawItem::Kind::Fill;
        item.rect = r;
        item.color = color;
        list.items.push_back(item);
    };
    auto text = [&](const std::string& s, Rect r, float size, bool bold, TextAlign align) {
        DrawItem item;
        item.kind = DrawItem::Kind::Text;
        item.source = s;
        item.rect = r;
        item.fontSize = size;
        item.color = kInk;
        item.bold = bold;
        item.align = align;
        list.items.push_back(item);
    };
    // Items go back to front, so a rim is just a larger fill whose middle the next fill covers.
    fill({0, 0, kCanvasWidth, kCanvasHeight}, kBackdrop);
    fill({l.panel.x - 4, l.panel.y - 4, l.panel.w + 8, l.panel.h + 8}, kRim);
    fill(l.panel, kCard);
    float y = l.panel.y + kPadding;
    for (const auto& line : l.titleLines) {
        text(line, {l.panel.x + kPadding, y, l.panel.w - 2 * kPadding, kTitleSize * 1.3f}, kTitleSize, true,
             TextAlign::Center);
        y += kTitleSize * 1.3f;
    }
    y += 12;
    for (const auto& line : l.messageLines) {
        text(line, {l.panel.x + kPadding, y, l.panel.w - 2 * kPadding, kMessageSize * 1.35f}, kMessageSize, false,
             TextAlign::Center);
        y += kMessageSize * 1.35f;
    }
    for (size_t i = 0; i < buttons_.size(); ++i) {
        Rect r = l.buttonRects[i];
        // The keyboard's focus ring, in the colour it has over the scene.
        if (static_cast<int>(i) == focus_) fill({r.x - 6, r.y - 6, r.w + 12, r.h + 12}, kFocusRing);
        // The rim reaches 2 units out and the focus ring 6, so 4 units of the ring stay visible.
        fill({r.x - 2, r.y - 2, r.w + 4, r.h + 4}, kButtonRim);
        fill(r, kButton);
        text(buttons_[i], {r.x, r.y + (r.h - kButtonTextSize * 1.3f) / 2, r.w, kButtonTextSize * 1.3f},
             kButtonTextSize, true, TextAlign::Center);
    }
}

}  // namespace pm
