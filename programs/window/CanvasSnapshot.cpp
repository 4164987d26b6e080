#include "programs/window/CanvasSnapshot.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/Geometry.h"
#include "programs/window/SdlDisplay.h"

namespace pm {

bool writeCanvasPng(const DisplayList& list, const FileAssets& assets, ILogSink& log, const std::string& file,
                    int width, std::string& error) {
    // Text needs the font library; it stays open for later snapshots of the run.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("the font library could not start: ") + TTF_GetError();
        return false;
    }
    width = std::clamp(width, 80, 1600);
    int height = static_cast<int>(std::lround(width * kCanvasHeight / kCanvasWidth));
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
    if (!surface) {
        error = std::string("no surface: ") + SDL_GetError();
        return false;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface.get());
    if (!renderer) {
        error = std::string("no software renderer: ") + SDL_GetError();
        return false;
    }
    {
        // The display owns the renderer and must let it go before the surface goes.
        SdlDisplay display(renderer, assets, log);
        display.present(list);
    }
    if (IMG_SavePNG(surface.get(), file.c_str()) != 0) {
        error = std::string("cannot write ") + file + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace pm
