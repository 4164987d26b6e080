// Renders an SVG picture to a square PNG with the rasteriser the game draws with, so the desktop's
// icon sizes look as the game does. Used by the build: render_png IN.svg SIZE OUT.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: render_png IN.svg SIZE OUT.png\n");
        return 2;
    }
    int size = std::atoi(argv[2]);
    if (size <= 0 || size > 1024) {
        std::fprintf(stderr, "render_png: the size must be 1 to 1024, not %s\n", argv[2]);
        return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    if (!in) {
        std::fprintf(stderr, "render_png: %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    SDL_Surface* picture = IMG_LoadSizedSVG_RW(in, size, size);
    SDL_RWclose(in);
    if (!picture) {
        std::fprintf(stderr, "render_png: %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    if (picture->w < size || picture->h < size) {
        std::fprintf(stderr, "render_png: %s came out %dx%d, under %d\n", argv[1], picture->w, picture->h, size);
        SDL_FreeSurface(picture);
        return 1;
    }
    // The rasteriser rounds a scaled side up, so 72 of 140 comes out 73: the spare edge is cut off.
    SDL_Surface* exact = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_Rect area{0, 0, size, size};
    int saved = exact && SDL_BlitSurface(picture, &area, exact, nullptr) == 0 ? IMG_SavePNG(exact, argv[3]) : -1;
    SDL_FreeSurface(exact);
    SDL_FreeSurface(picture);
    if (saved != 0) {
        std::fprintf(stderr, "render_png: %s: %s\n", argv[3], IMG_GetError());
        return 1;
    }
    return 0;
}
