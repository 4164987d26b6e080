/*
 * Keeps the state of a share sheet and turns it into draw items on request. Taps and the
 * keyboard's press end in the same copy and close steps, and copying fills the clipboard before
 * the toast confirms it. Opening, closing and moving the focus each raise the revision, so a
 * caller can compare it to see that the picture is stale. Drawing changes no state and fits each
 * text with the display's own measurements.
 */
#include "platform/SharePanel.h"

#include <algorithm>

#include "platform/TextWrap.h"

namespace pm {

namespace {

// Rows follow the field order of Words, so Copy stands before Close although Close is drawn first.
// English must stay the first row, because it is the fallback.
constexpr SharePanel::Words kWords[] = {
    {"en", "Share", "Copy", "Close", "Copied to the clipboard"},
    {"zh-CN", "分享", "复制", "关闭", "已复制到剪贴板"},
    {"zh-TW", "分享", "複製", "關閉", "已複製到剪貼簿"},
    {"ru", "Поделиться", "Копировать", "Закрыть", "Скопировано в буфер обмена"},
    {"it", "Condividi", "Copia", "Chiudi", "Copiato negli appunti"},
};

constexpr float kPadding = 20;
constexpr float kTitleSize = 24;
constexpr float kTextSize = 17;
constexpr float kSmallestText = 11;
constexpr float kLabelSize = 20;
constexpr float kLabelInset = 8;

// The colours of the alert dialog, so that both read as the same platform's.
constexpr uint32_t kRim = 0x6E4A1EFF;
constexpr uint32_t kCard = 0xF6EEDCFF;
constexpr uint32_t kWell = 0xE8DCC2FF;
constexpr uint32_t kInk = 0x2B2118FF;
constexpr uint32_t kButton = 0xC8963EFF;
constexpr uint32_t kButtonRim = 0x7A5522FF;
constexpr uint32_t kFocusRing = 0x3FE0FFFF;

}  // namespace

const SharePanel::Words& SharePanel::words() const {
    // Without a language callback the panel uses English. Codes must match exactly, so "zh" alone
    // falls back to English too.
    std::string language = language_ ? language_() : "en";
    for (const Words& w : kWords) {
        if (language == w.language) return w;
    }
    return kWords[0];
}

void SharePanel::show(std::string text) {
    text_ = std::move(text);
    open_ = true;
    focus_ = -1;
    ++revision_;
}

void SharePanel::copy() {
    if (!open_) return;
    system_.setClipboard(text_);
    close();
    toast_.show(words().copied);
}

void SharePanel::moveFocus(bool forward) {
    if (!open_) return;
    // From no focus, forward lands on Close (0) and backward on Copy (1). After that either
    // direction swaps the two, as 1 - 0 is 1 and 1 - 1 is 0.
    focus_ = focus_ < 0 ? (forward ? 0 : 1) : 1 - focus_;
    ++revision_;
}

bool SharePanel::pressFocused() {
    if (!open_ || focus_ < 0) return false;
    focus_ == 1 ? copy() : close();
    return true;
}

void SharePanel::close() {
    if (!open_) return;
    open_ = false;
    focus_ = -1;
    ++revision_;
}

bool SharePanel::tapAt(Point p) {
    if (!covers(p)) return false;
    if (copyButtonRect().contains(p)) {
        copy();
    } else if (closeButtonRect().contains(p)) {
        close();
    }
    // A tap on the panel beside its buttons also counts as taken.
    return true;
}

void SharePanel::appendTo(DisplayList& list, IDisplay& display) const {
    if (!open_) return;
    auto fill = [&](Rect r, uint32_t color) { list.items.push_back(DrawItem::fill(r, color)); };
    auto text = [&](const std::string& s, Rect r, float size, bool bold) {
        list.items.push_back(DrawItem::text(s, r, {.size = size, .color = kInk, .align = TextAlign::Center, .bold = bold}));
    };
    // The largest size at which every line of `s` fits `box` (long words broken where they must).
    auto fitted = [&](const std::string& s, Rect box, float largest, float smallest, bool bold) {
        // The shared text's box is 420 by 68.8: three lines fit at size 17 (66.3 high), but four
        // need size 13 (67.6). If no size fits, the smallest is used and no text is cut.
        for (float size = largest; size >= smallest; size -= 1) {
            std::vector<std::string> lines = wrapText(s, box.w, size, display, bold, true);
            if (lines.size() * size * 1.3f <= box.h) return std::make_pair(size, lines);
        }
        return std::make_pair(smallest, wrapText(s, box.w, smallest, display, bold, true));
    };
    auto lines = [&](const std::pair<float, std::vector<std::string>>& fit, Rect box, bool bold) {
        float lineHeight = fit.first * 1.3f;
        float y = box.y + (box.h - lineHeight * fit.second.size()) / 2;
        for (const std::string& line : fit.second) {
            text(line, {box.x, y, box.w, lineHeight}, fit.first, bold);
            y += lineHeight;
        }
    };

    Rect panel = panelRect();
    const Words& w = words();
    fill({panel.x - 4, panel.y - 4, panel.w + 8, panel.h + 8}, kRim);
    fill(panel, kCard);
    Rect title{panel.x + kPadding, panel.y + 12, panel.w - 2 * kPadding, kTitleSize * 1.3f};
    lines(fitted(w.title, title, kTitleSize, 14, true), title, true);
    Rect well{panel.x + kPadding, title.y + title.h + 6, panel.w - 2 * kPadding,
              closeButtonRect().y - 14 - (title.y + title.h + 6)};
    fill(well, kWell);
    Rect inside{well.x + 10, well.y + 6, well.w - 20, well.h - 12};
    lines(fitted(text_, inside, kTextSize, kSmallestText, false), inside, false);
    int index = 0;
    // Close comes first so that the index agrees with focus_, where 0 is Close and 1 is Copy.
    // Ring, rim and button are painted in that order, each covering the middle of the one before,
    // which leaves 4 units of ring visible.
    for (auto [label, r] : {std::pair{w.close, closeButtonRect()}, std::pair{w.copy, copyButtonRect()}}) {
        // The keyboard's focus ring, as on the dialogs.
        if (index++ == focus_) fill({r.x - 6, r.y - 6, r.w + 12, r.h + 12}, kFocusRing);
        fill({r.x - 2, r.y - 2, r.w + 4, r.h + 4}, kButtonRim);
        fill(r, kButton);
        Rect box{r.x + kLabelInset, r.y + 4, r.w - 2 * kLabelInset, r.h - 8};
        lines(fitted(label, box, kLabelSize, 12, true), box, true);
    }
}

}  // namespace pm
