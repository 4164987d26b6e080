#pragma once

#include <string>

namespace pm {

// Reads `text` as a finite decimal number, the whole text and nothing else ("2", "-0.5", "1e3");
// false for an empty text, trailing characters, inf, nan or a value out of range.
bool parseFiniteNumber(const std::string& text, double& out);

// The shortest text that reads back as `v`, fixed or with an exponent, whichever is shorter (fixed
// on a tie), as std::to_chars writes a float; emscripten's libc++ has no float to_chars.
std::string shortestFloatText(float v);

}  // namespace pm
