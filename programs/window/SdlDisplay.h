#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/Display.h"
#include "platform/System.h"
#include "platform/common/FileAssets.h"
#include "platform/common/Letterbox.h"
#include "programs/window/PackedPicture.h"
#include "programs/window/Rasteriser.h"

namespace pm {

class FullScreen;

// The canvas in a desktop window: items are drawn into a target texture of about the pixel size of
// the canvas's rectangle in the window, and that texture is copied over the rectangle: the whole
// window when stretched, the largest one of the canvas's shape with black bars when letterboxed.
class SdlDisplay : public IDisplay {
public:
    // Draws nothing until start(); text can be measured at once.
    SdlDisplay(SDL_Window* window, const FileAssets& assets, ILogSink& log);
    // Draws with `renderer` (a software renderer on a surface, say) and owns it; there is no window.
    SdlDisplay(SDL_Renderer* renderer, const FileAssets& assets, ILogSink& log);
    ~SdlDisplay() override;
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    void present(const DisplayList& list) override;
    void preload(const std::vector<std::string>& pictures) override;
    void setRenderQuality(RenderQuality quality) override;
    float measureText(const std::string& text, float fontSize, bool bold = false) override;
    // Decodes at once: the answer is ready before this returns.
    bool addPicture(const std::string& name, const std::string& bytes);
    void addPicture(const std::string& name, const std::string& bytes, PictureAdded done) override {
        done(addPicture(name, bytes));
    }
    void setFullScreen(bool on) override;
    bool fullScreen() const override;
    // The window's full-screen switch; a wish made before it is attached is carried out then.
    void attachFullScreen(FullScreen* fullScreen);

    // Starts rasterising the pictures of `list` on the background threads, so that the renderer can
    // start meanwhile.
    void prefetch(const DisplayList& list);
    // Creates the renderer: accelerated with vsync, else in software; false when neither can be had.
    bool start();

    // How the canvas covers the window; the window's size is read again at every present.
    void setFit(CanvasFit fit);
    CanvasFit fit() const { return fit_; }

    // The next present draws again even when the revision is the same (window exposed, targets lost).
    void invalidate() { invalidated_ = true; }
    // The renderer lost every texture: everything cached is created again.
    void resetDevice();

    // Milliseconds the last present took, whether it drew anything, and how many pictures it made
    // textures of; for the frame-time log.
    bool lastPresentDrew() const { return lastDrew_; }
    double lastPresentMs() const { return lastPresentMs_; }
    int lastPresentUploaded() const { return lastUploaded_; }

private:
    using Key = Rasteriser::Key;
    struct Text {
        SDL_Texture* texture = nullptr;
        int w = 0;
        int h = 0;
        uint64_t frame = 0;  // the last frame that drew it
        std::list<std::string>::iterator order;
    };
    struct Size {
        float w = 0;
        float h = 0;
    };

    // Matches the target texture to the window; when it changes, everything is drawn again.
    void fitTarget();
    bool outputSize(int& w, int& h) const;
    // The whole target pixels a picture item covers; false when it shows nothing.
    bool pixelSize(const DrawItem& item, int& pw, int& ph) const;
    void dropCaches();
    void dropTextures();
    void drawPicture(const DrawItem& item);
    void drawFill(const DrawItem& item);
    void drawText(const DrawItem& item);
    // The picture `path` rasterised for `pw` x `ph` target pixels; null when it cannot be loaded.
    SDL_Texture* picture(const std::string& path, int pw, int ph);
    static Key keyOf(const std::string& path, int pw, int ph);
    // Queues `key` on the background threads unless it is held, failed or has no source.
    void enqueue(const Key& key, std::string bytes = {});
    // Keeps what the background threads finished and is still wanted.
    void takeRasterised();
    // Holds a finished picture; end() when it failed, which is logged once.
    std::map<Key, PackedPicture>::iterator store(Rasteriser::Packed result);
    // Queues what the preload list names at the canvas's present size and lets go of what it no
    // longer names.
    void readyAhead();
    // A picture is held while the latest preload list names it or the screen shows it, and is a
    // texture only while the screen shows it.
    bool keep(const Key& key) const;
    bool onScreen(const Key& key) const;
    void evictPictures();
    static unsigned backgroundThreads();
    void trimTexts();
    TTF_Font* font(int pixelSize, bool bold);
    int fontPixels(float fontSize) const;
    const Text* text(const std::string& s, int pixelSize, uint32_t rgb, bool bold);
    SDL_Texture* upload(SDL_Surface* surface);

    SDL_Window* window_;
    SDL_Renderer* renderer_ = nullptr;
    const FileAssets& assets_;
    ILogSink& log_;

    SDL_Texture* target_ = nullptr;
    bool drawToWindow_ = false;
    int targetW_ = 0;
    int targetH_ = 0;
    float sx_ = 1;
    float sy_ = 1;
    CanvasFit fit_ = CanvasFit::Stretch;
    SDL_Rect area_{0, 0, 0, 0};  // the canvas's rectangle in output pixels
    SDL_ScaleMode scaleMode_ = SDL_ScaleModeLinear;

    uint64_t drawnRevision_ = 0;
    bool drawnOnce_ = false;
    bool invalidated_ = true;
    bool lastDrew_ = false;
    double lastPresentMs_ = 0;
    int lastUploaded_ = 0;
    uint64_t frame_ = 0;

    // Pictures by (path, pixel width, pixel height); PNG files at their own size. A picture is packed
    // while it is wanted or shown, and also a texture while it is shown, so that memory holds the
    // screen's pixels and about a tenth of that for each scene around it.
    std::map<Key, PackedPicture> packed_;
    std::map<Key, SDL_Texture*> textures_;
    int uploaded_ = 0;
    bool heapTrimDue_ = false;
    // The latest preload list as handed over, and whether it is still to be readied: after the
    // next frame, and again after the canvas changed size.
    std::vector<std::string> ahead_;
    bool aheadDue_ = false;
    // The preload list at the canvas's size, the pictures the frame being drawn needs, and those the
    // screen shows.
    std::set<Key> wanted_;
    std::set<Key> drawing_;
    std::set<Key> shown_;
    // The canvas size each picture was last drawn or preloaded at: the size to rasterise ahead.
    std::unordered_map<std::string, Size> knownSizes_;
    std::set<std::string> failed_;
    // Pictures made from downloaded bytes, kept as those bytes so that an evicted or lost texture can
    // be made again.
    std::map<std::string, std::string> added_;

    // One face for each weight, set to the size of the text at hand: every open face holds its tables.
    struct Font {
        TTF_Font* font = nullptr;
        int pixelSize = 0;
    };
    std::array<Font, 2> fonts_{};
    bool fontMissing_ = false;
    std::unordered_map<std::string, Text> texts_;
    std::list<std::string> textOrder_;  // most recently used first
    size_t textBytes_ = 0;

    Rasteriser rasteriser_;

    FullScreen* fullScreen_ = nullptr;
    bool fullScreenWish_ = false;
};

}  // namespace pm
