#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Display.h"

namespace pm {

// The platform's alert: a modal panel drawn over the canvas with a title, a message and up to
// three buttons. While it is open it takes every tap.
class AlertDialog {
public:
    using Answer = std::function<void(int buttonIndex)>;

    // Opens the dialog; a dialog already open is replaced (its answer is never given).
    void show(std::string title, std::string message, std::vector<std::string> buttons, Answer answer);
    bool isOpen() const { return open_; }
    // Changes whenever the dialog opens, closes or moves its keyboard focus.
    uint64_t revision() const { return revision_; }
    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    const std::vector<std::string>& buttons() const { return buttons_; }

    // Presses button `index`: the dialog closes, then its answer runs. False when there is no such button.
    bool press(int index);
    // A tap at a canvas point while open: presses the button there, if any.
    void tapAt(Point p);
    // Keyboard play: the button the focus ring is on (-1 for none, as when the dialog opens);
    // moving wraps round the buttons, and pressing the focused one answers with it.
    int focusedButton() const { return focus_; }
    void moveFocus(bool forward);
    bool pressFocused();

    // Adds the panel to `list`, laid out with the display's text metrics.
    void appendTo(DisplayList& list, IDisplay& display);

private:
    struct Layout {
        Rect panel;
        float titleSize = 0;
        float messageSize = 0;
        float buttonSize = 0;
        std::vector<std::string> titleLines;
        std::vector<std::string> messageLines;
        std::vector<Rect> buttonRects;
        std::vector<std::vector<std::string>> buttonLines;
    };
    Layout layout(IDisplay& display) const;

    bool open_ = false;
    uint64_t revision_ = 0;
    std::string title_;
    std::string message_;
    std::vector<std::string> buttons_;
    Answer answer_;
    std::vector<Rect> buttonRects_;
    int focus_ = -1;
};

}  // namespace pm
