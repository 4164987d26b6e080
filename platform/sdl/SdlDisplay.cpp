/*
 * Draws a display list with SDL, going through an off-screen target of limited size that is then
 * stretched over the window. A frame starts in present(), which fits the target, collects pictures
 * rasterised in the background, queues those still missing, draws the items in list order and
 * trims the picture cache. Pictures, texts and fonts are cached at pixel sizes derived from the
 * scale in sx_ and sy_, so fitTarget() drops them all when the target changes size. The scale is
 * known before start() makes the renderer, which lets prefetch() queue work early, while present()
 * does nothing until the renderer exists.
 */
#include "platform/sdl/SdlDisplay.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <climits>
#include <thread>

#include <SDL_image.h>

namespace pm {

namespace {

// SDL2_image's SVG rasteriser streaks above about 1600 pixels wide; the renderer scales beyond that.
constexpr int kMaxTargetWidth = 1600;
// Width and height are capped separately, so a 1920 by 1080 output gets a 1600 by 970 target. A
// picture filling that takes 1600 * 970 * 4 = 6,208,000 bytes.
constexpr int kMaxTargetHeight = 970;
// Eight full-screen pictures at the largest target: a scene and its neighbours fit.
constexpr size_t kPictureBudgetBytes = 48u << 20;
// Counted in entries, not bytes: text() evicts one before it adds to a full cache.
constexpr size_t kTextCacheEntries = 256;
constexpr const char* kFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

bool isSvg(const std::string& path) {
    // On a shorter path size() - 4 would wrap round and substr would throw.
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".svg";
}

// The value of attribute `name` in one XML start tag, without its quotes.
bool attributeValue(const std::string& tag, const std::string& name, std::string& out) {
    // Each failed match resumes one character further on. For "width" in <svg stroke-width="2"
    // width="40"> the first match follows a hyphen and is skipped; the second yields 40.
    for (size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
        // "stroke-width" and the like are other attributes.
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        size_t p = at + name.size();
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        if (p >= tag.size() || tag[p] != '=') continue;
        ++p;
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) continue;
        // The value ends at the same kind of quote that opened it, so the other kind may appear
        // inside.
        size_t close = tag.find(tag[p], p + 1);
        if (close == std::string::npos) return false;
        out = tag.substr(p + 1, close - p - 1);
        return true;
    }
    return false;
}

// A length in user units: a plain number or one in px.
bool userLength(const std::string& text, float& out) {
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    std::string unit(end);
    // "12" and "12px" give 12, while "50%" and "2em" are refused for their unit. Writing !(v > 0)
    // instead of v <= 0 turns away NaN as well.
    if (end == text.c_str() || !(unit.empty() || unit == "px") || !(v > 0)) return false;
    out = v;
    return true;
}

// The size the SVG's root element declares. Pictures are drawn at their own size unless the layout
// says otherwise, so this is the size to rasterise ahead of a first draw.
bool svgDeclaredSize(const std::string& svg, float& w, float& h) {
    size_t start = svg.find("<svg");
    // A missing tag passes npos on to end, so the one test below covers both no "<svg" and no
    // closing bracket.
    size_t end = start == std::string::npos ? start : svg.find('>', start);
    if (end == std::string::npos) return false;
    std::string tag = svg.substr(start, end - start);
    std::string vw, vh, box;
    // Both lengths must be usable. If only the width is, w has already been written, but the
    // viewBox then overwrites it; w and h mean something only when the result is true.
    if (attributeValue(tag, "width", vw) && attributeValue(tag, "height", vh) && userLength(vw, w) &&
        userLength(vh, h)) {
        return true;
    }
    if (!attributeValue(tag, "viewBox", box)) return false;
    // The viewBox may separate its numbers with commas or spaces: "0,0,800,600" becomes "0 0 800
    // 600" and gives 800 by 600.
    std::replace(box.begin(), box.end(), ',', ' ');
    float x = 0, y = 0;
    if (std::sscanf(box.c_str(), "%f %f %f %f", &x, &y, &w, &h) != 4) return false;
    return w > 0 && h > 0;
}

// Rounds and clamps to a colour byte: half of full alpha, 127.5, becomes 128, and out-of-range
// values stop at 0 or 255 instead of wrapping.
uint8_t channel(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

// There is no renderer yet, so fitTarget() works from the window's size and only sets the scale.
// That is enough for prefetch() to choose raster sizes before start().
SdlDisplay::SdlDisplay(SDL_Window* window, const FileAssets& assets, ILogSink& log)
    : window_(window), assets_(assets), log_(log), rasteriser_(backgroundThreads()) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    fitTarget();
}

// Textures go before the renderer that owns them. Fonts are closed here too, so this must run
// before TTF_Quit. The surfaces in added_ are freed separately because dropCaches() keeps them:
// they have no file to be loaded from again.
SdlDisplay::~SdlDisplay() {
    dropCaches();
    for (auto& [name, surface] : added_) SDL_FreeSurface(surface);
    if (target_) SDL_DestroyTexture(target_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
}

unsigned SdlDisplay::backgroundThreads() {
    // One core stays with the window.
    unsigned cores = std::thread::hardware_concurrency();
    // The core count may be reported as 0, which gives one thread, as do 1 and 2 cores; 8 cores
    // give 3.
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 3u);
}

// Falls back to software drawing when no accelerated renderer can be made, and returns false only
// when that fails too. The closing fitTarget() creates the target texture, which needed a
// renderer; pictures queued earlier survive it if the output size matches the window's.
bool SdlDisplay::start() {
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE;
    renderer_ = SDL_CreateRenderer(window_, -1, flags);
    if (!renderer_) {
        log_.write(std::string("Error Log:\tno accelerated renderer, drawing in software: ") + SDL_GetError() + " ");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer_) {
        log_.write(std::string("Error Log:\tno renderer: ") + SDL_GetError() + " ");
        return false;
    }
    fitTarget();
    return true;
}

// False for an empty output as well as for an error, in which case fitTarget() leaves the previous
// target and scale in place.
bool SdlDisplay::outputSize(int& w, int& h) const {
    if (renderer_) {
        if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return false;
    } else {
        SDL_GetWindowSizeInPixels(window_, &w, &h);
    }
    return w > 0 && h > 0;
}

// Brings target, scale and caches in line with the output size. It returns early when nothing
// changed, so whatever needs the current scale can call it first.
void SdlDisplay::fitTarget() {
    int ow = 0, oh = 0;
    if (!outputSize(ow, oh)) return;
    int tw = drawToWindow_ ? ow : std::min(ow, kMaxTargetWidth);
    int th = drawToWindow_ ? oh : std::min(oh, kMaxTargetHeight);
    bool resized = tw != targetW_ || th != targetH_;
    // True on a size change, and also when the size is the same but no target exists yet, as on
    // the first call after start().
    bool wantTarget = renderer_ && !drawToWindow_ && (resized || !target_);
    if (!resized && !wantTarget) return;
    // Pictures rasterised before the renderer started are kept when the size is the same.
    if (resized) dropCaches();
    if (wantTarget) {
        if (target_) SDL_DestroyTexture(target_);
        target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th);
        if (!target_) {
            // Without a target the canvas is drawn straight onto the window at its full size.
            log_.write(std::string("Error Log:\tno target texture, drawing to the window: ") + SDL_GetError() + " ");
            drawToWindow_ = true;
            // This recurses once at most: with drawToWindow_ set, wantTarget is false. The second
            // pass takes the uncapped output size, and target_ stays null, which
            // SDL_SetRenderTarget reads as the window.
            fitTarget();
            return;
        }
        // The target holds a finished, opaque frame, so copying it replaces the window's pixels
        // without blending.
        SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(target_, scaleMode_);
    }
    targetW_ = tw;
    targetH_ = th;
    // Target pixels per canvas unit. The axes have separate scales because the canvas is stretched
    // to fill the target, whatever its shape.
    sx_ = tw / kCanvasWidth;
    sy_ = th / kCanvasHeight;
    // A new target has no defined content, so the next present() must draw even if the list's
    // revision is unchanged.
    invalidated_ = true;
}

// Both prefetch() and drawPicture() take their size from here, so a picture queued ahead gets the
// very key under which it is later looked up. Nothing is written to pw and ph when the result is
// false.
bool SdlDisplay::pixelSize(const DrawItem& item, int& pw, int& ph) const {
    const Rect& r = item.rect;
    if (item.alpha <= 0 || r.w <= 0 || r.h <= 0 || !r.touchesCanvas()) return false;
    // The size follows the rectangle's size alone, so a picture that moves keeps its raster.
    pw = std::max(1, static_cast<int>(std::lround(r.w * sx_)));
    // At least one pixel, so a very thin picture still has a raster.
    ph = std::max(1, static_cast<int>(std::lround(r.h * sy_)));
    return true;
}

// Queues the list's visible pictures that are not cached yet, without waiting for them. It needs
// no renderer.
void SdlDisplay::prefetch(const DisplayList& list) {
    fitTarget();
    for (const DrawItem& item : list.items) {
        int pw = 0, ph = 0;
        // Paths that failed before are not tried again, and added pictures come from memory rather
        // than a file.
        if (item.kind != DrawItem::Kind::Picture || !pixelSize(item, pw, ph) || failed_.count(item.source) ||
            added_.count(item.source)) {
            continue;
        }
        Rasteriser::Key key = keyOf(item.source, pw, ph);
        if (pictures_.count(key)) continue;
        std::filesystem::path file = assets_.resolve(item.source);
        if (!file.empty()) rasteriser_.enqueue(key, file);
    }
}

void SdlDisplay::dropCaches() {
    rasteriser_.clear();
    for (auto& [key, p] : pictures_) {
        // A picture that failed to load has an entry without a texture.
        if (p.texture) SDL_DestroyTexture(p.texture);
    }
    pictures_.clear();
    // The byte count must match the map's contents, or trimPictures() would evict too early or too
    // late.
    pictureBytes_ = 0;
    for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
    texts_.clear();
    textOrder_.clear();
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    fonts_.clear();
}

// Rebuilds everything held on the renderer. Zeroing the size makes fitTarget() see a change
// although the window kept its size; if the output size cannot be read now, the next present()
// tries again.
void SdlDisplay::resetDevice() {
    dropCaches();
    if (target_) SDL_DestroyTexture(target_);
    target_ = nullptr;
    targetW_ = targetH_ = 0;
    fitTarget();
    invalidate();
}

void SdlDisplay::present(const DisplayList& list) {
    lastDrew_ = false;
    if (!renderer_) return;
    Uint64 start = SDL_GetPerformanceCounter();
    fitTarget();
    // This has to follow fitTarget(), which may set invalidated_. drawnOnce_ is tested too because
    // the first list's revision could equal the initial drawnRevision_.
    if (!invalidated_ && drawnOnce_ && list.revision == drawnRevision_) return;

    // Whatever is used from here on gets a higher number than frameStart_, which is how
    // trimPictures() recognises the pictures of this frame.
    frameStart_ = ++useCounter_;
    rasterised_ = 0;
    // Collected before prefetch(), so that finished pictures are found in the cache and not queued
    // a second time.
    takeRasterised();
    // Pictures missing from the cache are rasterised side by side rather than one after another.
    prefetch(list);
    SDL_SetRenderTarget(renderer_, target_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (const DrawItem& item : list.items) {
        switch (item.kind) {
            case DrawItem::Kind::Picture: drawPicture(item); break;
            case DrawItem::Kind::Fill: drawFill(item); break;
            case DrawItem::Kind::Text: drawText(item); break;
        }
    }
    if (target_) {
        // The target must stop being the render target before it can be the source of a copy.
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
    trimPictures();

    drawnRevision_ = list.revision;
    drawnOnce_ = true;
    invalidated_ = false;
    lastDrew_ = true;
    lastRasterised_ = rasterised_;
    // Includes any wait for vertical sync inside SDL_RenderPresent.
    lastPresentMs_ = (SDL_GetPerformanceCounter() - start) * 1000.0 / SDL_GetPerformanceFrequency();
}

void SdlDisplay::drawPicture(const DrawItem& item) {
    int pw = 0, ph = 0;
    if (!pixelSize(item, pw, ph)) return;
    const Rect& r = item.rect;
    // The laid-out size in canvas units, which preload() uses later. It replaces a size read from
    // the SVG itself.
    knownSizes_[item.source] = {r.w, r.h};
    SDL_Texture* texture = picture(item.source, pw, ph);
    if (!texture) return;
    SDL_Rect dst{static_cast<int>(std::lround(r.x * sx_)), static_cast<int>(std::lround(r.y * sy_)), pw, ph};
    // Colour is packed as red, green, blue, alpha from the top byte down: 0xFF8000C0 is 255, 128,
    // 0 with alpha 192, and an item alpha of 0.5 makes that 96. Both modulations are set on every
    // draw because items with different tints share one texture.
    SDL_SetTextureColorMod(texture, item.color >> 24, (item.color >> 16) & 0xFF, (item.color >> 8) & 0xFF);
    SDL_SetTextureAlphaMod(texture, channel(std::min(item.alpha, 1.0f) * (item.color & 0xFF)));
    SDL_RenderCopy(renderer_, texture, nullptr, &dst);
}

void SdlDisplay::drawFill(const DrawItem& item) {
    float alpha = std::min(item.alpha, 1.0f) * (item.color & 0xFF);
    if (alpha <= 0) return;
    const Rect& r = item.rect;
    // Edges are rounded, not sizes, so that fills laid side by side meet without a seam.
    int x0 = static_cast<int>(std::lround(r.x * sx_));
    // At a scale of 1.5, fills from 0 to 1 and from 1 to 2 get edges 0, 2 and 3, so they are 2 and
    // 1 pixels wide and touch. Rounding each size would make both 2 wide and overlap them.
    int y0 = static_cast<int>(std::lround(r.y * sy_));
    int x1 = static_cast<int>(std::lround((r.x + r.w) * sx_));
    int y1 = static_cast<int>(std::lround((r.y + r.h) * sy_));
    // A fill that rounds to nothing is left out, whereas a picture keeps at least one pixel.
    if (x1 <= x0 || y1 <= y0) return;
    SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, item.color >> 24, (item.color >> 16) & 0xFF, (item.color >> 8) & 0xFF,
                           channel(alpha));
    SDL_RenderFillRect(renderer_, &dst);
}

void SdlDisplay::drawText(const DrawItem& item) {
    float alpha = std::min(item.alpha, 1.0f) * (item.color & 0xFF);
    if (item.source.empty() || alpha <= 0 || item.fontSize <= 0) return;
    // The colour is part of the cached texture but the alpha is not, so text that fades reuses one
    // texture.
    const Text* t = text(item.source, fontPixels(item.fontSize), item.color >> 8, item.bold);
    if (!t) return;
    const Rect& r = item.rect;
    float left = r.x * sx_;
    float x = left;
    // Alignment is worked out in target pixels: a box 200 pixels wide with 80 pixels of text
    // starts it 60 in. Text wider than its box sticks out equally on both sides.
    if (item.align == TextAlign::Center) x = left + (r.w * sx_ - t->w) / 2;
    if (item.align == TextAlign::Right) x = left + r.w * sx_ - t->w;
    float y = (r.y + r.h / 2) * sy_ - t->h / 2.0f;
    // Whole pixels at the font's own size keep the glyphs sharp.
    SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), t->w, t->h};
    SDL_SetTextureAlphaMod(t->texture, channel(alpha));
    SDL_RenderCopy(renderer_, t->texture, nullptr, &dst);
}

Rasteriser::Key SdlDisplay::keyOf(const std::string& path, int pw, int ph) {
    // A PNG is decoded once at its own size and scaled by the renderer.
    return isSvg(path) ? Rasteriser::Key{path, pw, ph} : Rasteriser::Key{path, 0, 0};
}

// Returns the cached texture or makes it on the spot, and null for a picture that cannot be
// loaded. The failure is cached as well, so the next draw under that key does not try again.
SDL_Texture* SdlDisplay::picture(const std::string& path, int pw, int ph) {
    Rasteriser::Key key = keyOf(path, pw, ph);
    auto it = pictures_.find(key);
    if (it == pictures_.end()) {
        if (rasteriser_.busyWith(key)) {
            // The rasteriser already has this picture, so its result is collected rather than made
            // twice. If it still is not in the cache afterwards, the code below makes it.
            rasteriser_.finish(key);
            takeRasterised();
            it = pictures_.find(key);
        }
        if (it == pictures_.end()) {
            // This error stands only if neither branch below applies, that is, when resolve()
            // returned an empty path.
            Rasteriser::Result result{key, nullptr, "the path leaves the assets folder"};
            if (auto added = added_.find(path); added != added_.end()) {
                // store() frees what it is given; the decoded original stays for the next upload.
                result.surface = SDL_DuplicateSurface(added->second);
                if (!result.surface) result.error = SDL_GetError();
            } else if (std::filesystem::path file = assets_.resolve(path); !file.empty()) {
                result = Rasteriser::rasterise(key, file, {});
            }
            it = store(std::move(result));
        }
    }
    it->second.lastUse = ++useCounter_;
    return it->second.texture;
}

void SdlDisplay::takeRasterised() {
    for (Rasteriser::Result& result : rasteriser_.takeFinished()) {
        // store() would overwrite the existing entry, losing its texture and counting its bytes
        // twice, so a duplicate is freed here.
        if (pictures_.count(result.key)) {
            SDL_FreeSurface(result.surface);
            continue;
        }
        store(std::move(result))->second.lastUse = ++useCounter_;
    }
}

// Takes over the result's surface and frees it whether or not the upload works. The key must not
// be cached yet, since insert_or_assign replaces an entry without destroying its texture; both
// callers check this first.
std::map<Rasteriser::Key, SdlDisplay::Picture>::iterator SdlDisplay::store(Rasteriser::Result result) {
    Picture p;
    std::string error = result.error;
    if (result.surface) {
        p.texture = upload(result.surface);
        if (!p.texture) error = SDL_GetError();
        SDL_FreeSurface(result.surface);
    }
    const std::string& path = std::get<0>(result.key);
    if (p.texture) {
        int w = 0, h = 0;
        SDL_QueryTexture(p.texture, nullptr, nullptr, &w, &h);
        // Counts four bytes a pixel; trimPictures() subtracts the same stored figure.
        p.bytes = static_cast<size_t>(w) * h * 4;
        pictureBytes_ += p.bytes;
        ++rasterised_;
    } else if (failed_.insert(path).second) {
        // Logged once for each path, even if it fails again at other sizes.
        log_.write("Error Log:\tpicture " + path + " could not be loaded: " + error + " ");
    }
    return pictures_.insert_or_assign(result.key, p).first;
}

void SdlDisplay::trimPictures() {
    while (pictureBytes_ > kPictureBudgetBytes) {
        // The least recently used picture that the last frame did not draw.
        auto victim = pictures_.end();
        for (auto it = pictures_.begin(); it != pictures_.end(); ++it) {
            // Entries without a texture free no memory and keep a failed load from being repeated.
            if (it->second.lastUse >= frameStart_ || !it->second.texture) continue;
            if (victim == pictures_.end() || it->second.lastUse < victim->second.lastUse) victim = it;
        }
        // Everything left belongs to this frame. Going over the budget is preferred to evicting
        // pictures that the next frame would have to rasterise again.
        if (victim == pictures_.end()) return;
        SDL_DestroyTexture(victim->second.texture);
        pictureBytes_ -= victim->second.bytes;
        pictures_.erase(victim);
    }
}

// The surface stays with the caller, who frees it.
SDL_Texture* SdlDisplay::upload(SDL_Surface* surface) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, scaleMode_);
    }
    return texture;
}

void SdlDisplay::preload(const std::vector<std::string>& pictures) {
    // The window preloads right after each new frame; sooner, it would take cores from the first one.
    if (!drawnOnce_) return;
    fitTarget();
    takeRasterised();
    for (const std::string& path : pictures) {
        if (failed_.count(path) || added_.count(path)) continue;
        std::filesystem::path file = assets_.resolve(path);
        if (file.empty()) continue;
        std::string svg;
        int pw = 0, ph = 0;
        if (isSvg(path)) {
            auto known = knownSizes_.find(path);
            if (known == knownSizes_.end()) {
                Size size;
                // Only an SVG never drawn or measured before is read here, and its text goes along
                // to the rasteriser. One that declares no usable size, such as a width of 100%
                // with no viewBox, is left until it is drawn.
                if (!assets_.readText(path, svg) || !svgDeclaredSize(svg, size.w, size.h)) continue;
                known = knownSizes_.emplace(path, size).first;
            }
            // Must round exactly as pixelSize() does, or the draw would look for another key: 100
            // units at a scale of 1.25 are 125 pixels in both.
            pw = std::max(1, static_cast<int>(std::lround(known->second.w * sx_)));
            ph = std::max(1, static_cast<int>(std::lround(known->second.h * sy_)));
        }
        Rasteriser::Key key = keyOf(path, pw, ph);
        if (auto it = pictures_.find(key); it != pictures_.end()) {
            // Counts as a use, so the trim takes pictures that were not asked for first.
            it->second.lastUse = ++useCounter_;
        } else {
            rasteriser_.enqueue(key, file, std::move(svg));
        }
    }
}

// Applies to existing textures directly and to later ones through the hint and scaleMode_. Cached
// texts are left alone, as they are drawn pixel for pixel.
void SdlDisplay::setRenderQuality(RenderQuality quality) {
    SDL_ScaleMode mode = quality == RenderQuality::Low ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    if (mode == scaleMode_) return;
    scaleMode_ = mode;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, mode == SDL_ScaleModeNearest ? "0" : "1");
    if (target_) SDL_SetTextureScaleMode(target_, mode);
    for (auto& [key, p] : pictures_) {
        if (p.texture) SDL_SetTextureScaleMode(p.texture, mode);
    }
    invalidate();
}

// With scales of 1.6 and 1.25, a font size of 20 opens at 25 pixels.
int SdlDisplay::fontPixels(float fontSize) const {
    // The smaller scale keeps a line within the width and height it was laid out for.
    return std::max(1, static_cast<int>(std::lround(fontSize * std::min(sx_, sy_))));
}

TTF_Font* SdlDisplay::font(int pixelSize, bool bold) {
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (fontMissing_) return nullptr;
    TTF_Font* f = TTF_OpenFont(kFontPath, pixelSize);
    if (!f) {
        // One failure stops further attempts at any size, so the error is logged once. Fonts
        // already open are still returned.
        fontMissing_ = true;
        log_.write(std::string("Error Log:\tcannot open the font ") + kFontPath + ": " + TTF_GetError() + " ");
        return nullptr;
    }
    TTF_SetFontStyle(f, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    fonts_.emplace(key, f);
    return f;
}

const SdlDisplay::Text* SdlDisplay::text(const std::string& s, int pixelSize, uint32_t rgb, bool bold) {
    std::string key = s;
    // The zero byte divides the text from the size; without it "A1" at size 2 and "A" at size 12
    // would share a key.
    key += '\0';
    key += std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(rgb);
    if (auto it = texts_.find(key); it != texts_.end()) {
        // Splicing moves the node to the front without invalidating the iterator kept in the
        // entry.
        textOrder_.splice(textOrder_.begin(), textOrder_, it->second.order);
        return &it->second;
    }
    TTF_Font* f = font(pixelSize, bold);
    if (!f) return nullptr;
    SDL_Color color{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
    SDL_Surface* surface = TTF_RenderUTF8_Blended(f, s.c_str(), color);
    if (!surface) return nullptr;
    Text t;
    t.w = surface->w;
    t.h = surface->h;
    t.texture = upload(surface);
    SDL_FreeSurface(surface);
    if (!t.texture) return nullptr;
    // The back of textOrder_ is the text unused for longest. The list and the map must lose and
    // gain the same keys together, as each refers to the other.
    if (texts_.size() >= kTextCacheEntries) {
        auto old = texts_.find(textOrder_.back());
        SDL_DestroyTexture(old->second.texture);
        texts_.erase(old);
        textOrder_.pop_back();
    }
    textOrder_.push_front(key);
    t.order = textOrder_.begin();
    return &texts_.emplace(key, t).first->second;
}

float SdlDisplay::measureText(const std::string& text, float fontSize) {
    if (text.empty() || fontSize <= 0) return 0;
    fitTarget();
    int w = 0, h = 0;
    TTF_Font* f = font(fontPixels(fontSize), false);
    // Back to canvas units: 80 pixels at a horizontal scale of 1.6 measure 50.
    if (f && TTF_SizeUTF8(f, text.c_str(), &w, &h) == 0) return w / sx_;
    // Without the font: an em for each wide character and about half of one for the others.
    float width = 0;
    for (unsigned char c : text) {
        // Continuation bytes in UTF-8 are skipped, so each character counts once by its lead byte;
        // 0xE0 and above starts one of three or four bytes. At size 20 a Latin letter and a
        // Chinese character give 11 + 20 = 31.
        if ((c & 0xC0) == 0x80) continue;
        width += c >= 0xE0 ? fontSize : 0.55f * fontSize;
    }
    return width;
}

}  // namespace pm

namespace pm {

// Decodes the bytes at once and keeps the surface, from which picture() later makes textures. The
// length limit is there because SDL takes it as an int.
bool SdlDisplay::addPicture(const std::string& name, const std::string& bytes) {
    if (bytes.empty() || bytes.size() > INT_MAX) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) return false;
    // The earlier picture is freed only after the new one has decoded, so bad bytes leave it in
    // place.
    if (auto old = added_.find(name); old != added_.end()) SDL_FreeSurface(old->second);
    added_[name] = surface;
    // A texture made from earlier bytes under this name must not be drawn again.
    if (auto cached = pictures_.find(keyOf(name, 0, 0)); cached != pictures_.end()) {
        if (cached->second.texture) SDL_DestroyTexture(cached->second.texture);
        pictureBytes_ -= cached->second.bytes;
        pictures_.erase(cached);
    }
    failed_.erase(name);
    invalidate();
    return true;
}

}  // namespace pm
