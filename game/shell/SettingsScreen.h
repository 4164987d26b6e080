#pragma once

namespace pm {

class SceneDirector;

// The player's settings, a panel over the title (where the menu button of every level leads too):
// the two volumes, full screen and the language of the texts. The title's gear opens it.
void registerSettingsScreen(SceneDirector& d);

// The title's play button's handler, which the open panel holds off.
inline constexpr const char* kPlayHandler = "minelevelitesse";

}  // namespace pm
