#pragma once

#include <nlohmann/json_fwd.hpp>

namespace pm {

// Stores are files a person could edit, so a stored count is converted, never trusted as it is:
// a number is truncated towards zero and held to the int range, true and false read as 1 and 0,
// a text that is a whole number ("7") reads as that number; anything else gives `fallback`.
int storedCount(const nlohmann::json& stored, int fallback);

// Whether `stored` is already an int, so reading it converted nothing.
bool isStoredInt(const nlohmann::json& stored);

}  // namespace pm
