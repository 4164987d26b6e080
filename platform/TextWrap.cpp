/*
 * Cuts text into display lines in two passes: first into tokens (words, single spaces, line breaks
 * and wide characters), then greedily onto lines, measuring the whole candidate line each time.
 * Spaces are tokens of their own, so they can be dropped where a line wraps.
 */
#include "platform/TextWrap.h"

#include <algorithm>
#include <utility>

#include "platform/Utf8.h"

namespace pm {

std::vector<std::string> wrapText(const std::string& text, float width, float fontSize, IDisplay& display,
                                  bool bold, bool breakWords) {
    // Tokens: runs of non-space Latin/Cyrillic characters, single wide characters, and spaces.
    std::vector<std::string> tokens;
    std::string word;
    auto flush = [&] {
        if (!word.empty()) tokens.push_back(std::move(word));
        word.clear();
    };
    for (std::string_view ch : utf8Characters(text)) {
        if (ch == "\n" || ch == " " || isWideCharacter(ch)) {
            flush();
            tokens.emplace_back(ch);
        } else {
            word += ch;
        }
    }
    flush();
    if (breakWords) {
        // A word wider than a line goes in single characters, which the lines below fill up to the width.
        std::vector<std::string> pieces;
        for (std::string& token : tokens) {
            if (token.size() <= 1 || display.measureText(token, fontSize, bold) <= width) {
                pieces.push_back(std::move(token));
                continue;
            }
            // The pieces follow whatever is already on the line, so a broken word starts in the
            // room left after the word before it.
            for (std::string_view ch : utf8Characters(token)) pieces.emplace_back(ch);
        }
        tokens = std::move(pieces);
    }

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
        // An empty line takes its token without measuring, so a word wider than the width is still
        // placed and no empty line is pushed ahead of it.
        if (!line.empty() && display.measureText(candidate, fontSize, bold) > width) {
            while (!line.empty() && line.back() == ' ') line.pop_back();
            lines.push_back(line);
            line = token == " " ? "" : token;
        } else {
            line = std::move(candidate);
        }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // Empty text gives one empty line, while "a" followed by a line break gives only "a".
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

float widestLine(const std::vector<std::string>& lines, float fontSize, IDisplay& display, bool bold) {
    float widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, display.measureText(line, fontSize, bold));
    return widest;
}

}  // namespace pm
