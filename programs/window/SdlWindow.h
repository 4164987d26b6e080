#pragma once

#include <SDL.h>

#include <filesystem>

#include "platform/System.h"

namespace pm {

enum class WindowSize {
    FitDesktop,  // the game's own size, shrunk to fit a smaller desktop
    Exact,       // the size the player asked for
};

// The game's window at `w` x `h`, made for the renderer that will draw in it: SDL would otherwise
// replace it by another window when that renderer starts.
SDL_Window* createGameWindow(const char* title, int w, int h, WindowSize size = WindowSize::FitDesktop);

// Gives the window the game's icon: the installed one beside the assets folder, else the source
// tree's. A missing icon is logged and the window keeps the system's.
void setWindowIcon(SDL_Window* window, const std::filesystem::path& assetsRoot, ILogSink& log);

// True when a window manager looks after the window; false for an X window without one.
bool windowManagerRuns(SDL_Window* window);

// F11's full screen. A window manager makes the window full screen; without one SDL would believe
// the window had the display's size while it kept its own, so the window is made borderless and as
// large as the display instead, and given back its place and size after.
class FullScreen {
public:
    explicit FullScreen(SDL_Window* window) : window_(window) {}
    // Goes full screen, or back to the window it was.
    void toggle();
    bool on() const { return covering_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

private:
    SDL_Window* window_;
    bool covering_ = false;
    SDL_Rect windowed_{};
};

}  // namespace pm
