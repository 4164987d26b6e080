#include "programs/window/SdlDisplay.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <climits>
#include <thread>

#include <SDL_image.h>
#include <malloc.h>

#include "platform/Utf8.h"
#include "programs/window/SdlWindow.h"

namespace pm {

namespace {

// SDL2_image's SVG rasteriser streaks above about 1600 pixels wide; the renderer scales beyond that.
constexpr int kMaxTargetWidth = 1600;
constexpr int kMaxTargetHeight = 970;
// Rendered lines kept for dialogs and tips that come back; the lines on screen stay whatever they take.
constexpr size_t kTextBudgetBytes = 512u << 10;
constexpr const char* kFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

bool isSvg(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".svg";
}

// The value of attribute `name` in one XML start tag, without its quotes.
bool attributeValue(const std::string& tag, const std::string& name, std::string& out) {
    for (size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
        // "stroke-width" and the like are other attributes.
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        size_t p = at + name.size();
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        if (p >= tag.size() || tag[p] != '=') continue;
        ++p;
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) continue;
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
    if (end == text.c_str() || !(unit.empty() || unit == "px") || !(v > 0)) return false;
    out = v;
    return true;
}

// The size the SVG's root element declares. Pictures are drawn at their own size unless the layout
// says otherwise, so this is the size to rasterise ahead of a first draw.
bool svgDeclaredSize(const std::string& svg, float& w, float& h) {
    size_t start = svg.find("<svg");
    size_t end = start == std::string::npos ? start : svg.find('>', start);
    if (end == std::string::npos) return false;
    std::string tag = svg.substr(start, end - start);
    std::string vw, vh, box;
    if (attributeValue(tag, "width", vw) && attributeValue(tag, "height", vh) && userLength(vw, w) &&
        userLength(vh, h)) {
        return true;
    }
    if (!attributeValue(tag, "viewBox", box)) return false;
    std::replace(box.begin(), box.end(), ',', ' ');
    float x = 0, y = 0;
    if (std::sscanf(box.c_str(), "%f %f %f %f", &x, &y, &w, &h) != 4) return false;
    return w > 0 && h > 0;
}

uint8_t channel(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

SdlDisplay::SdlDisplay(SDL_Window* window, const FileAssets& assets, ILogSink& log)
    : window_(window),
      assets_(assets),
      log_(log),
      rasteriser_(backgroundThreads(), [type = SDL_RegisterEvents(1)] {
          // Wakes an idle window to take the picture now rather than at the next scene change.
          if (type == static_cast<Uint32>(-1)) return;
          SDL_Event e{};
          e.type = type;
          SDL_PushEvent(&e);
      }) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    fitTarget();
}

SdlDisplay::SdlDisplay(SDL_Renderer* renderer, const FileAssets& assets, ILogSink& log)
    : SdlDisplay(static_cast<SDL_Window*>(nullptr), assets, log) {
    renderer_ = renderer;
    fitTarget();
}

SdlDisplay::~SdlDisplay() {
    dropCaches();
    for (Font& f : fonts_) {
        if (f.font) TTF_CloseFont(f.font);
    }
    if (target_) SDL_DestroyTexture(target_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
}

unsigned SdlDisplay::backgroundThreads() {
    // One core stays with the window.
    unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 3u);
}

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

bool SdlDisplay::outputSize(int& w, int& h) const {
    if (renderer_) {
        if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return false;
    } else if (window_) {
        SDL_GetWindowSizeInPixels(window_, &w, &h);
    } else {
        return false;
    }
    return w > 0 && h > 0;
}

void SdlDisplay::setFit(CanvasFit fit) {
    if (fit == fit_) return;
    fit_ = fit;
    invalidate();
}

void SdlDisplay::fitTarget() {
    int ow = 0, oh = 0;
    if (!outputSize(ow, oh)) return;
    Rect area = canvasArea(ow, oh, fit_);
    SDL_Rect pixels{static_cast<int>(area.x), static_cast<int>(area.y), static_cast<int>(area.w), static_cast<int>(area.h)};
    if (pixels.x != area_.x || pixels.y != area_.y || pixels.w != area_.w || pixels.h != area_.h) invalidated_ = true;
    area_ = pixels;
    // A canvas that fits the rasteriser's limit is drawn straight into its rectangle of the window:
    // a target of the same size would only hold a second copy of the screen's pixels.
    bool direct = drawToWindow_ || (area_.w <= kMaxTargetWidth && area_.h <= kMaxTargetHeight);
    int tw = direct ? area_.w : std::min(area_.w, kMaxTargetWidth);
    int th = direct ? area_.h : std::min(area_.h, kMaxTargetHeight);
    bool resized = tw != targetW_ || th != targetH_;
    if (direct && target_) {
        SDL_DestroyTexture(target_);
        target_ = nullptr;
    }
    bool wantTarget = renderer_ && !direct && (resized || !target_);
    if (!resized && !wantTarget) return;
    // Pictures rasterised before the renderer started are kept when the size is the same. At a new
    // size the pictures ahead are made again, at that size, after the next frame.
    if (resized) {
        dropCaches();
        aheadDue_ = !ahead_.empty();
    }
    if (wantTarget) {
        if (target_) SDL_DestroyTexture(target_);
        target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th);
        if (!target_) {
            // Without a target the canvas is drawn straight onto the window at its full size.
            log_.write(std::string("Error Log:\tno target texture, drawing to the window: ") + SDL_GetError() + " ");
            drawToWindow_ = true;
            fitTarget();
            return;
        }
        SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(target_, scaleMode_);
    }
    targetW_ = tw;
    targetH_ = th;
    sx_ = tw / kCanvasWidth;
    sy_ = th / kCanvasHeight;
    invalidated_ = true;
}

bool SdlDisplay::pixelSize(const DrawItem& item, int& pw, int& ph) const {
    const Rect& r = item.rect;
    if (item.alpha <= 0 || r.w <= 0 || r.h <= 0 || !r.touchesCanvas()) return false;
    // The size follows the rectangle's size alone, so a picture that moves keeps its raster.
    pw = std::max(1, static_cast<int>(std::lround(r.w * sx_)));
    ph = std::max(1, static_cast<int>(std::lround(r.h * sy_)));
    return true;
}

void SdlDisplay::prefetch(const DisplayList& list) {
    fitTarget();
    drawing_.clear();
    for (const DrawItem& item : list.items) {
        int pw = 0, ph = 0;
        if (item.kind != DrawItem::Kind::Picture || !pixelSize(item, pw, ph)) continue;
        Key key = keyOf(item.source, pw, ph);
        drawing_.insert(key);
        enqueue(key);
    }
}

void SdlDisplay::enqueue(const Key& key, std::string bytes) {
    const std::string& path = std::get<0>(key);
    if (packed_.count(key) || failed_.count(path)) return;
    if (auto added = added_.find(path); added != added_.end()) {
        rasteriser_.enqueue(key, {}, added->second);
        return;
    }
    std::filesystem::path file = assets_.resolve(path);
    if (!file.empty()) rasteriser_.enqueue(key, std::move(file), std::move(bytes));
}

void SdlDisplay::dropTextures() {
    for (auto& [key, texture] : textures_) SDL_DestroyTexture(texture);
    textures_.clear();
    for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
    texts_.clear();
    textOrder_.clear();
    textBytes_ = 0;
}

void SdlDisplay::dropCaches() {
    rasteriser_.clear();
    dropTextures();
    packed_.clear();
    wanted_.clear();
    shown_.clear();
}

void SdlDisplay::resetDevice() {
    // The packed pictures are in the game's own memory: only the textures are made again.
    dropTextures();
    if (target_) SDL_DestroyTexture(target_);
    target_ = nullptr;
    fitTarget();
    invalidate();
}

void SdlDisplay::present(const DisplayList& list) {
    lastDrew_ = false;
    if (!renderer_) return;
    Uint64 start = SDL_GetPerformanceCounter();
    fitTarget();
    // Pictures finished while the window was idle are taken now rather than at the next change.
    takeRasterised();
    if (!invalidated_ && drawnOnce_ && list.revision == drawnRevision_) {
        // The screen is up to date: nothing stands before the pictures ahead.
        if (aheadDue_) readyAhead();
        return;
    }

    ++frame_;
    uploaded_ = 0;
    // Pictures missing from the cache are rasterised side by side rather than one after another.
    prefetch(list);
    // The last frame's textures that this one does not draw go before it makes its own, so that a
    // scene change never holds the pixels of both scenes.
    std::erase_if(textures_, [this](const auto& entry) {
        if (drawing_.count(entry.first)) return false;
        SDL_DestroyTexture(entry.second);
        return true;
    });
    SDL_SetRenderTarget(renderer_, target_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // Without a target the canvas is drawn straight into its rectangle of the window.
    if (!target_) SDL_RenderSetViewport(renderer_, &area_);
    for (const DrawItem& item : list.items) {
        switch (item.kind) {
            case DrawItem::Kind::Picture: drawPicture(item); break;
            case DrawItem::Kind::Fill: drawFill(item); break;
            case DrawItem::Kind::Text: drawText(item); break;
        }
    }
    if (target_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        // The window's viewport may still be the canvas's rectangle from a frame drawn straight into it.
        SDL_RenderSetViewport(renderer_, nullptr);
        // The bars of a letterboxed canvas stay black.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, target_, nullptr, &area_);
    }
    SDL_RenderPresent(renderer_);
    shown_.swap(drawing_);
    drawing_.clear();
    evictPictures();
    trimTexts();

    drawnRevision_ = list.revision;
    drawnOnce_ = true;
    invalidated_ = false;
    lastDrew_ = true;
    lastUploaded_ = uploaded_;
    lastPresentMs_ = (SDL_GetPerformanceCounter() - start) * 1000.0 / SDL_GetPerformanceFrequency();
    // The pictures ahead only once this frame is on screen: sooner, they would take cores from it.
    if (aheadDue_) readyAhead();
}

void SdlDisplay::drawPicture(const DrawItem& item) {
    int pw = 0, ph = 0;
    if (!pixelSize(item, pw, ph)) return;
    const Rect& r = item.rect;
    knownSizes_[item.source] = {r.w, r.h};
    SDL_Texture* texture = picture(item.source, pw, ph);
    if (!texture) return;
    SDL_Rect dst{static_cast<int>(std::lround(r.x * sx_)), static_cast<int>(std::lround(r.y * sy_)), pw, ph};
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
    int y0 = static_cast<int>(std::lround(r.y * sy_));
    int x1 = static_cast<int>(std::lround((r.x + r.w) * sx_));
    int y1 = static_cast<int>(std::lround((r.y + r.h) * sy_));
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
    const Text* t = text(item.source, fontPixels(item.fontSize), item.color >> 8, item.bold);
    if (!t) return;
    const Rect& r = item.rect;
    float left = r.x * sx_;
    float x = left;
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
    return isSvg(path) ? Key{path, pw, ph} : Key{path, 0, 0};
}

SDL_Texture* SdlDisplay::picture(const std::string& path, int pw, int ph) {
    Key key = keyOf(path, pw, ph);
    if (auto t = textures_.find(key); t != textures_.end()) return t->second;
    if (failed_.count(path)) return nullptr;
    auto packed = packed_.find(key);
    if (packed == packed_.end()) {
        // A picture the background threads are making, or made since the last take, is not made twice.
        if (rasteriser_.busyWith(key)) rasteriser_.finish(key);
        takeRasterised();
        packed = packed_.find(key);
    }
    if (packed == packed_.end() && !failed_.count(path)) {
        Rasteriser::Packed made{key, {}, "the path leaves the assets folder"};
        if (auto added = added_.find(path); added != added_.end()) {
            made = Rasteriser::rasteriseAndPack(key, {}, added->second);
        } else if (std::filesystem::path file = assets_.resolve(path); !file.empty()) {
            made = Rasteriser::rasteriseAndPack(key, file, {});
        }
        packed = store(std::move(made));
    }
    if (packed == packed_.end()) return nullptr;
    SDL_Texture* texture = packed->second.upload(renderer_);
    if (!texture) {
        failed_.insert(path);
        log_.write("Error Log:\tpicture " + path + " has no texture: " + SDL_GetError() + " ");
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, scaleMode_);
    ++uploaded_;
    textures_.emplace(key, texture);
    return texture;
}

bool SdlDisplay::onScreen(const Key& key) const { return drawing_.count(key) || shown_.count(key); }

bool SdlDisplay::keep(const Key& key) const { return wanted_.count(key) || onScreen(key); }

void SdlDisplay::takeRasterised() {
    for (Rasteriser::Packed& result : rasteriser_.takeFinished()) {
        heapTrimDue_ = true;
        // A list that changed while the picture was made may not want it any more.
        if (!result.picture.empty() && (packed_.count(result.key) || !keep(result.key))) continue;
        store(std::move(result));
    }
    if (heapTrimDue_ && rasteriser_.idle()) {
        // Rasterising frees megabytes in many small pieces, in the background threads' heaps too;
        // once the threads rest, that memory goes back to the system.
        heapTrimDue_ = false;
        malloc_trim(0);
    }
}

std::map<Rasteriser::Key, PackedPicture>::iterator SdlDisplay::store(Rasteriser::Packed result) {
    if (result.picture.empty()) {
        const std::string& path = std::get<0>(result.key);
        if (failed_.insert(path).second) {
            log_.write("Error Log:\tpicture " + path + " could not be loaded: " + result.error + " ");
        }
        return packed_.end();
    }
    return packed_.insert_or_assign(result.key, std::move(result.picture)).first;
}

void SdlDisplay::evictPictures() {
    rasteriser_.retain([this](const Key& key) { return keep(key); });
    std::erase_if(textures_, [this](const auto& entry) {
        if (onScreen(entry.first)) return false;
        SDL_DestroyTexture(entry.second);
        return true;
    });
    if (std::erase_if(packed_, [this](const auto& entry) { return !keep(entry.first); }) > 0) heapTrimDue_ = true;
}

SDL_Texture* SdlDisplay::upload(SDL_Surface* surface) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, scaleMode_);
    }
    return texture;
}

void SdlDisplay::preload(const std::vector<std::string>& pictures) {
    ahead_ = pictures;
    aheadDue_ = true;
}

void SdlDisplay::readyAhead() {
    aheadDue_ = false;
    std::set<Key> wanted;
    std::vector<std::pair<Key, std::string>> missing;
    for (const std::string& path : ahead_) {
        // Downloaded pictures are drawn where the game shows them, never named ahead.
        if (failed_.count(path) || added_.count(path)) continue;
        std::string svg;
        int pw = 0, ph = 0;
        if (isSvg(path)) {
            auto known = knownSizes_.find(path);
            if (known == knownSizes_.end()) {
                Size size;
                if (!assets_.readText(path, svg) || !svgDeclaredSize(svg, size.w, size.h)) continue;
                known = knownSizes_.emplace(path, size).first;
            }
            pw = std::max(1, static_cast<int>(std::lround(known->second.w * sx_)));
            ph = std::max(1, static_cast<int>(std::lround(known->second.h * sy_)));
        }
        Key key = keyOf(path, pw, ph);
        if (wanted.insert(key).second && !packed_.count(key)) missing.emplace_back(key, std::move(svg));
    }
    wanted_.swap(wanted);
    // What the new list does not name goes first, so that memory holds one scene's surroundings.
    takeRasterised();
    evictPictures();
    // The list's order is the order of need: the scene's own pictures come first.
    for (auto& [key, svg] : missing) enqueue(key, std::move(svg));
}

void SdlDisplay::setRenderQuality(RenderQuality quality) {
    SDL_ScaleMode mode = quality == RenderQuality::Low ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    if (mode == scaleMode_) return;
    scaleMode_ = mode;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, mode == SDL_ScaleModeNearest ? "0" : "1");
    if (target_) SDL_SetTextureScaleMode(target_, mode);
    for (auto& [key, texture] : textures_) SDL_SetTextureScaleMode(texture, mode);
    invalidate();
}

int SdlDisplay::fontPixels(float fontSize) const {
    // The smaller scale keeps a line within the width and height it was laid out for.
    return std::max(1, static_cast<int>(std::lround(fontSize * std::min(sx_, sy_))));
}

TTF_Font* SdlDisplay::font(int pixelSize, bool bold) {
    Font& f = fonts_[bold ? 1 : 0];
    if (!f.font) {
        if (fontMissing_) return nullptr;
        f.font = TTF_OpenFont(kFontPath, pixelSize);
        if (!f.font) {
            fontMissing_ = true;
            log_.write(std::string("Error Log:\tcannot open the font ") + kFontPath + ": " + TTF_GetError() + " ");
            return nullptr;
        }
        TTF_SetFontStyle(f.font, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
        f.pixelSize = pixelSize;
    }
    if (f.pixelSize != pixelSize) {
        if (TTF_SetFontSize(f.font, pixelSize) != 0) return nullptr;
        f.pixelSize = pixelSize;
    }
    return f.font;
}

const SdlDisplay::Text* SdlDisplay::text(const std::string& s, int pixelSize, uint32_t rgb, bool bold) {
    std::string key = s;
    key += '\0';
    key += std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(rgb);
    if (auto it = texts_.find(key); it != texts_.end()) {
        textOrder_.splice(textOrder_.begin(), textOrder_, it->second.order);
        it->second.frame = frame_;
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
    t.frame = frame_;
    textBytes_ += static_cast<size_t>(t.w) * t.h * 4;
    textOrder_.push_front(key);
    t.order = textOrder_.begin();
    return &texts_.emplace(key, t).first->second;
}

void SdlDisplay::trimTexts() {
    while (textBytes_ > kTextBudgetBytes && !textOrder_.empty()) {
        auto old = texts_.find(textOrder_.back());
        // Everything older was drawn before this frame; what this frame drew stays.
        if (old->second.frame == frame_) return;
        textBytes_ -= static_cast<size_t>(old->second.w) * old->second.h * 4;
        SDL_DestroyTexture(old->second.texture);
        texts_.erase(old);
        textOrder_.pop_back();
    }
}

float SdlDisplay::measureText(const std::string& text, float fontSize, bool bold) {
    if (text.empty() || fontSize <= 0) return 0;
    fitTarget();
    int w = 0, h = 0;
    TTF_Font* f = font(fontPixels(fontSize), bold);
    if (f && TTF_SizeUTF8(f, text.c_str(), &w, &h) == 0) return w / sx_;
    // Without the font: an em for each wide character and about half of one for the others.
    float width = 0;
    for (std::string_view ch : utf8Characters(text)) width += isWideCharacter(ch) ? fontSize : 0.55f * fontSize;
    return width;
}

}  // namespace pm

namespace pm {

bool SdlDisplay::addPicture(const std::string& name, const std::string& bytes) {
    if (bytes.empty() || bytes.size() > INT_MAX) return false;
    // Decoded once to know the bytes are a picture; the texture is made when the picture is drawn.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) return false;
    SDL_FreeSurface(surface);
    added_[name] = bytes;
    // A picture made from earlier bytes under this name must not be drawn again.
    if (Key plain{name, 0, 0}; rasteriser_.busyWith(plain)) rasteriser_.finish(plain);
    takeRasterised();
    std::erase_if(packed_, [&](const auto& entry) { return std::get<0>(entry.first) == name; });
    std::erase_if(textures_, [&](const auto& entry) {
        if (std::get<0>(entry.first) != name) return false;
        SDL_DestroyTexture(entry.second);
        return true;
    });
    failed_.erase(name);
    invalidate();
    return true;
}

void SdlDisplay::setFullScreen(bool on) {
    fullScreenWish_ = on;
    if (!fullScreen_ || fullScreen_->on() == on) return;
    fullScreen_->toggle();
    // The canvas follows the window's size as it is read at the next frame.
    invalidate();
}

bool SdlDisplay::fullScreen() const { return fullScreen_ ? fullScreen_->on() : fullScreenWish_; }

void SdlDisplay::attachFullScreen(FullScreen* fullScreen) {
    fullScreen_ = fullScreen;
    if (fullScreen_) setFullScreen(fullScreenWish_);
}

}  // namespace pm
