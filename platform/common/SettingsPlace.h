#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/System.h"
#include "platform/common/FileStores.h"
#include "platform/common/Options.h"

namespace pm {

// The store of the player's settings: the app setting `settings_store` when the command line
// gives it, else the game's own name for it.
std::string settingsStoreName(const Options& options);

// Where the player's settings live: the desktop's settings folder ($XDG_CONFIG_HOME/pellimore,
// else ~/.config/pellimore) when the game runs on its default data folder; empty (the data folder
// itself) when --data-dir names one, so that such a run reads and writes nothing outside it, or
// when no settings folder can be named.
std::filesystem::path settingsFolder(const Options& options);

// The settings store's file by its name when `settingsFolder` names a folder; empty otherwise.
std::map<std::string, std::filesystem::path> settingsElsewhere(const Options& options);

// What became of a settings file found where earlier versions kept it.
struct SettingsMove {
    enum class Outcome { NothingToMove, Moved, LeftBehind, Failed };
    Outcome outcome = Outcome::NothingToMove;
    // For the player: where the file went, or why it stayed.
    std::string text;
};

// Moves `<dataDir>/<name>.json` to `<folder>/<name>.json` when the new place has none yet. The copy
// is written atomically and only then is the old file removed, so that a failure at any point leaves
// a whole file in one place or the other. When the new place holds one already, the old is left as
// it is (LeftBehind); a copy that cannot be written leaves it too (Failed).
SettingsMove moveOldSettings(const std::filesystem::path& dataDir, const std::filesystem::path& folder,
                             const std::string& name);

// Puts the settings store where `settingsFolder` says, moving an old file there first; when that
// move fails the store stays in the data folder for this run, so that nothing the player set is lost.
// Returns what became of an old file for the caller to tell.
SettingsMove placeSettings(FileStores& stores, const Options& options);

}  // namespace pm
