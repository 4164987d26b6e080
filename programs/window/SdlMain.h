#pragma once

#include "platform/common/Options.h"

namespace pm {

// Runs the game in a desktop window until the player or the game ends it; returns the exit code.
// `argv0` helps find the assets folder beside the program.
int runWindow(const Options& options, const char* argv0);

}  // namespace pm
