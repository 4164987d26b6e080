#pragma once

#include <string>
#include <vector>

#include "platform/Display.h"

namespace pm {

// Splits UTF-8 `text` into lines no wider than `width`, at spaces, or between any two characters for
// scripts that do not use spaces; a line break in the text always starts a new line. A single word
// wider than `width` keeps a line of its own, or with `breakWords` is broken between characters (an
// address has no spaces). A line that wraps carries no space at either end.
std::vector<std::string> wrapText(const std::string& text, float width, float fontSize, IDisplay& display,
                                  bool bold = false, bool breakWords = false);

// The widest of `lines` at `fontSize`.
float widestLine(const std::vector<std::string>& lines, float fontSize, IDisplay& display, bool bold = false);

}  // namespace pm
