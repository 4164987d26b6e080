#pragma once

#include <string_view>

namespace pm::fuzz {

// Each check feeds `bytes` to one parser of outside input and returns true when the parser handled
// them soundly; false (or an exception) is a finding.

// The text of a stored file, read back through the local stores: whatever it holds, the load gives
// an object; a refused file is moved aside and a kept one reads the same after a save.
bool loadStoreInput(std::string_view bytes);

// The promotion list as the server's reply: never more tiles than the strip takes, one per app kept.
bool applyPromotionInput(std::string_view bytes);

// A room's solution chain file: the parser gives a chain or an error, never an exception, and a
// chain it gives has at least one area and one step, each step in a declared area.
bool parseChainInput(std::string_view bytes);

// One script line: the words split from it, quoted again, split back to the same words.
bool splitScriptInput(std::string_view bytes);

}  // namespace pm::fuzz
