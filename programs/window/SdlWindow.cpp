/*
 * Creates the game's SDL window, gives it an icon and switches it in and out of full screen.
 * Creation settles the size before the window exists, since a canvas larger than the desktop is
 * scaled down first. FullScreen::toggle asks windowManagerRuns which of two ways to use: SDL's own
 * full screen, or a borderless window stretched over the display. The second way keeps its state
 * in covering_ and windowed_, because SDL's window flags don't show it.
 */
#include "programs/window/SdlWindow.h"

#include <SDL_syswm.h>

#include <algorithm>

#include "programs/window/Rasteriser.h"

#ifndef PELLIMORE_SOURCE_ICON
#define PELLIMORE_SOURCE_ICON "dist/pellimore.svg"
#endif

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

namespace pm {

SDL_Window* createGameWindow(const char* title, int w, int h, WindowSize size) {
    SDL_Rect usable;
    // SDL fills `usable` only on success, so the call must come before the comparisons. A 960 x
    // 1440 canvas on a 1280 x 720 desktop gives min(1.23, 0.46) = 0.46, so the window becomes 441
    // x 662.
    if (size == WindowSize::FitDesktop && SDL_GetDisplayUsableBounds(0, &usable) == 0 && (w > usable.w || h > usable.h)) {
        // Leave room for the title bar and keep the canvas's shape.
        float fit = std::min(0.92f * usable.w / w, 0.92f * usable.h / h);
        // The lower bounds win over the canvas's shape on a very small desktop.
        w = std::max(200, static_cast<int>(w * fit));
        h = std::max(120, static_cast<int>(h * fit));
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // The accelerated renderer draws with OpenGL; a window made without it would be made again.
    SDL_Window* window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          flags | SDL_WINDOW_OPENGL);
    // Falls back to a plain window where OpenGL is not available; the result may still be null.
    if (!window) window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    return window;
}

void setWindowIcon(SDL_Window* window, const std::filesystem::path& assetsRoot, ILogSink& log) {
    // An install puts the assets in PREFIX/share/pellimore and the icons in PREFIX/share/icons.
    std::filesystem::path installed = assetsRoot / ".." / "icons" / "hicolor" / "scalable" / "apps" / "pellimore.svg";
    std::error_code ec;
    // With the error code passed in, a missing or unreadable path counts as no file instead of
    // throwing.
    std::filesystem::path icon = std::filesystem::is_regular_file(installed, ec) ? installed : PELLIMORE_SOURCE_ICON;
    constexpr int kIconPixels = 128;
    Rasteriser::Result result = Rasteriser::rasterise({icon.string(), kIconPixels, kIconPixels}, icon, "");
    if (!result.surface) {
        log.write("Traced Log:\tno window icon from " + icon.string() + ": " + result.error + " ");
        return;
    }
    SDL_SetWindowIcon(window, result.surface);
    // SDL keeps its own copy of the icon, so the surface is released here.
    SDL_FreeSurface(result.surface);
}

bool windowManagerRuns(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the caller's SDL version filled in beforehand and fails without
    // it.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info)) return true;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem != SDL_SYSWM_X11) return true;
    // SDL has loaded libX11 already; looking the three calls up keeps the build free of it.
    void* x11 = SDL_LoadObject("libX11.so.6");
    if (!x11) return true;
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using GetProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                                unsigned long*, unsigned char**);
    using Free = int (*)(void*);
    auto internAtom = reinterpret_cast<InternAtom>(SDL_LoadFunction(x11, "XInternAtom"));
    auto getProperty = reinterpret_cast<GetProperty>(SDL_LoadFunction(x11, "XGetWindowProperty"));
    auto xFree = reinterpret_cast<Free>(SDL_LoadFunction(x11, "XFree"));
    bool runs = true;
    if (internAtom && getProperty && xFree) {
        // A window manager that follows the desktop conventions names its own window on the root.
        Display* display = info.info.x11.display;
        // True means look up only: if no client ever created the atom the result is None, and the
        // property is not read.
        Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        runs = check != None &&
               getProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format, &items,
                           &after, &data) == Success &&
               type == XA_WINDOW && items == 1;
        // Xlib allocated the buffer, so XFree must release it, and before the library handle is
        // given back.
        if (data) xFree(data);
    }
    SDL_UnloadObject(x11);
    return runs;
#else
    return true;
#endif
}

void FullScreen::toggle() {
    // Tested first, since a covering window doesn't carry SDL's full screen flag and would
    // otherwise be covered again, overwriting the saved place.
    if (covering_) {
        covering_ = false;
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        return;
    }
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) {
        SDL_SetWindowFullscreen(window_, 0);
        return;
    }
    if (windowManagerRuns(window_)) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_Rect bounds;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) return;
    // Place and size are saved before the border goes and the window grows; toggling back restores
    // exactly these values.
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    covering_ = true;
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
}

}  // namespace pm
