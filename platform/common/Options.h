#pragma once

#include <map>
#include <string>

namespace pm {

// The command line shared by the window and the headless runner.
struct Options {
    bool headless = false;
    bool help = false;
    bool version = false;
    std::string script;   // headless: the script file; empty reads standard input
    std::string dataDir;  // empty: the platform's preference folder
    std::string lang;     // empty: the system's (headless: "en")
    std::string device = "desktop";
    std::string os;       // empty: the device's own description
    int screenWidth = 0;  // 0: the window's size (headless: 1600x970)
    int screenHeight = 0;
    std::map<std::string, std::string> settings;
    std::string ads = "fill";
    std::string logFile;
    std::string recordFile;  // empty: the session is not recorded
    // The window only. A plain start shows the player's lines alone on the terminal; verbose shows
    // every console line there too.
    bool verbose = false;
    // Full screen or a window for this run, over the stored choice (which is left as it was).
    enum class Screen { Stored, Full, Windowed };
    Screen screenMode = Screen::Stored;
    int windowWidth = 0;  // 0: the game's own size, shrunk to the desktop
    int windowHeight = 0;
};

// Fills `out` from argv; false with `error` set when an option is unknown or malformed.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);
std::string usageText();

// The desktop's folder for user data by the XDG rules: XDG_DATA_HOME when it is an absolute path (an
// empty or relative value counts as unset), else ~/.local/share; empty when HOME is unknown too.
std::string xdgDataHome();
// True when XDG_DATA_HOME is set to a value the XDG rules say to ignore.
bool xdgDataHomeIgnored();
// The same rule for the desktop's settings folder: XDG_CONFIG_HOME, else ~/.config; empty when neither.
std::string xdgConfigHome();
// And for its state folder (logs): XDG_STATE_HOME, else ~/.local/state; empty when neither.
std::string xdgStateHome();

}  // namespace pm
