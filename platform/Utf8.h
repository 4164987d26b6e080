#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace pm {

// The byte length of the UTF-8 character that starts at `at` in `text`: 1 to 4, never past the
// end, and 1 for a byte that starts no character (a stray continuation byte), so that a walk over
// bad bytes still moves on one byte at a time. 0 when `at` is at or past the end.
size_t utf8Length(std::string_view text, size_t at);

// `text` cut into its characters, each as its bytes in `text`.
std::vector<std::string_view> utf8Characters(std::string_view text);

// The longest start of `text` that holds at most `count` characters.
std::string_view utf8Prefix(std::string_view text, size_t count);

// Characters of three bytes or more (Chinese and the like) are about an em wide, and a line may
// break on either side of one: those scripts put no spaces between words.
inline bool isWideCharacter(std::string_view character) { return character.size() >= 3; }

}  // namespace pm
