#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Display.h"
#include "platform/System.h"
#include "platform/Toast.h"

namespace pm {

// The desktop's share sheet: a panel that shows the text to share with Copy and Close, in the
// game's language. Nothing reaches the clipboard before Copy; a short toast then says it was copied.
// The panel lies above the level-end buttons, never over them, and takes only the taps on itself.
class SharePanel {
public:
    SharePanel(ISystem& system, Toast& toast) : system_(system), toast_(toast) {}

    // Where the panel reads the language of the game's texts ("en" until set).
    void setLanguage(std::function<std::string()> language) { language_ = std::move(language); }

    // Opens the panel on `text`, replacing any text shown now.
    void show(std::string text);
    bool isOpen() const { return open_; }
    const std::string& text() const { return text_; }
    // Changes whenever the panel opens or closes.
    uint64_t revision() const { return revision_; }

    // Copy: the text goes to the clipboard, the panel closes and a toast says so.
    void copy();
    void close();
    // Keyboard play: the focus ring moves over Close and Copy (wrapping round; -1 for none, as when
    // the panel opens), and pressing answers with the button it is on.
    int focusedButton() const { return focus_; }
    void moveFocus(bool forward);
    bool pressFocused();
    // A tap at a canvas point: presses the button there; true when the point is on the open panel.
    bool tapAt(Point p);
    bool covers(Point p) const { return open_ && panelRect().contains(p); }

    // Between the level end's heading (down to y 140) and its continue button (from y 360).
    static Rect panelRect() { return {160, 148, 480, 204}; }
    static Rect closeButtonRect() { return {184, 292, 200, 44}; }
    static Rect copyButtonRect() { return {416, 292, 200, 44}; }

    // The panel's words in the game's language: title, Copy, Close, and the toast after Copy.
    struct Words {
        const char* language;
        const char* title;
        const char* copy;
        const char* close;
        const char* copied;
    };
    const Words& words() const;

    // Adds the panel to `list`, every text fitted to its box with the display's metrics.
    void appendTo(DisplayList& list, IDisplay& display) const;

private:
    ISystem& system_;
    Toast& toast_;
    std::function<std::string()> language_;
    bool open_ = false;
    int focus_ = -1;  // 0 Close, 1 Copy
    std::string text_;
    uint64_t revision_ = 0;
};

}  // namespace pm
