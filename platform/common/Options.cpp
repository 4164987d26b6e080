/*
 * Turns the command line into an Options value and works out the XDG base folders from the
 * environment. parseOptions walks the arguments once from left to right and writes each option
 * into `out` as it goes, so a later option wins over an earlier one of its kind, and on a failure
 * `out` keeps what was set before it while `error` says why. The folder functions share one helper
 * that gives an empty string when neither the variable nor HOME can be used.
 */
#include "platform/common/Options.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace pm {

namespace {

bool parseScreen(const std::string& text, int& w, int& h) {
    int a = 0, b = 0;
    char x = 0;
    char extra = 0;
    // The fourth conversion only catches trailing characters: `1280x720` gives 3, `1280x720p`
    // gives 4 and `1280` gives 1.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &a, &x, &b, &extra) != 3 || (x != 'x' && x != 'X')) return false;
    if (a <= 0 || b <= 0 || a > 16384 || b > 16384) return false;
    // Set only once both numbers have passed, so a refused text leaves the caller's size as it
    // was.
    w = a;
    h = b;
    return true;
}

}  // namespace

bool parseOptions(int argc, char** argv, Options& out, std::string& error) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like and moves `i` onto it, so the loop's own
        // step then passes it; in `--lang ru` the `ru` is never read as an option. `a` still names
        // the option in the messages, since it refers to its element and does not follow `i`.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--help" || a == "-h") {
            // Only a flag: parsing goes on, and a bad argument after it still makes the call fail.
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--script") {
            if (!value(out.script)) return false;
        } else if (a == "--data-dir") {
            if (!value(out.dataDir)) return false;
        } else if (a == "--lang") {
            if (!value(out.lang)) return false;
        } else if (a == "--device") {
            if (!value(v)) return false;
            if (v != "desktop" && v != "android" && v != "iphone" && v != "ipad") {
                error = "--device must be desktop, android, iphone or ipad, not " + v;
                return false;
            }
            out.device = v;
        } else if (a == "--os") {
            if (!value(out.os)) return false;
        } else if (a == "--screen") {
            if (!value(v)) return false;
            if (!parseScreen(v, out.screenWidth, out.screenHeight)) {
                error = "--screen wants WIDTHxHEIGHT, not " + v;
                return false;
            }
        } else if (a == "--setting") {
            if (!value(v)) return false;
            // The first `=` splits, so `a=b=c` sets `a` to `b=c`; `a=` sets an empty value, and
            // `=b` is refused for want of a key.
            size_t eq = v.find('=');
            if (eq == std::string::npos || eq == 0) {
                error = "--setting wants KEY=VALUE, not " + v;
                return false;
            }
            out.settings[v.substr(0, eq)] = v.substr(eq + 1);
        } else if (a == "--ads") {
            if (!value(v)) return false;
            if (v != "fill" && v != "nofill" && v != "fail") {
                error = "--ads must be fill, nofill or fail, not " + v;
                return false;
            }
            out.ads = v;
        } else if (a == "--verbose" || a == "-v") {
            out.verbose = true;
        } else if (a == "--fullscreen") {
            out.screenMode = Options::Screen::Full;
        } else if (a == "--windowed") {
            out.screenMode = Options::Screen::Windowed;
        } else if (a == "--size") {
            if (!value(v)) return false;
            if (!parseScreen(v, out.windowWidth, out.windowHeight)) {
                error = "--size wants WIDTHxHEIGHT, not " + v;
                return false;
            }
        } else if (a == "--log") {
            if (!value(out.logFile)) return false;
        } else if (a == "--record") {
            if (!value(out.recordFile)) return false;
            // `value` accepts an empty argument, so an empty file name has to be refused here.
            if (out.recordFile.empty()) {
                error = "--record needs a file name";
                return false;
            }
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

// parseOptions does not read this text, so a new option or accepted value needs a change in both.
std::string usageText() {
    return "usage: pellimore [options]\n"
           "       pellimore --headless [options] [--script FILE]\n"
           "options:\n"
           "  --data-dir DIR        where the local stores live, settings included (created if missing)\n"
           "  --lang CODE           the device language: en, zh-CN, zh-TW, ru, it, ...\n"
           "  --device NAME         desktop, android, iphone or ipad\n"
           "  --os TEXT             the OS description reported by the device\n"
           "  --screen WxH          the screen resolution in pixels\n"
           "  --setting KEY=VALUE   overrides one app setting (repeatable)\n"
           "  --ads MODE            demo ad network fill: fill, nofill, fail\n"
           "  --log FILE            console lines go to FILE instead of standard error\n"
           "  --record FILE         writes every input as a game script that replays the session\n"
           "  --help, --version\n"
           "window options:\n"
           "  --fullscreen          starts in full screen (the stored choice stays as it is)\n"
           "  --windowed            starts in a window (the stored choice stays as it is)\n"
           "  --size WxH            the window's size in pixels\n"
           "  -v, --verbose         shows every console line on the terminal, not only the player's\n"
           "keys: F11 or Alt+Enter full screen, Ctrl+Q quit, Escape back, Tab and Enter play, H hint\n";
}

bool xdgDataHomeIgnored() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // True for a variable that is set but empty or relative, the values xdgFolder passes over;
    // false when it is unset.
    return xdg && xdg[0] != '/';
}

namespace {

// A folder of the XDG base directory rules: the variable when it holds an absolute path (an empty or
// relative value counts as unset), else `fallback` under HOME; empty when HOME is unknown too.
std::string xdgFolder(const char* variable, const char* fallback) {
    if (const char* xdg = std::getenv(variable); xdg && xdg[0] == '/') return xdg;
    // An empty HOME counts as unknown, or the result would be a folder at the root such as
    // `/.local/share`; with HOME `/home/u` it is `/home/u/.local/share`.
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/" + fallback;
    return "";
}

}  // namespace

std::string xdgConfigHome() { return xdgFolder("XDG_CONFIG_HOME", ".config"); }
std::string xdgStateHome() { return xdgFolder("XDG_STATE_HOME", ".local/state"); }

std::string xdgDataHome() { return xdgFolder("XDG_DATA_HOME", ".local/share"); }

}  // namespace pm
