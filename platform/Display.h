#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Geometry.h"

namespace pm {

enum class TextAlign { Left, Center, Right };
enum class RenderQuality { High, Low };

// How a line of text is drawn: its size in canvas units, colour (0xRRGGBBAA), alignment and face.
struct TextStyle {
    float size = 0;
    uint32_t color = 0xFFFFFFFF;
    TextAlign align = TextAlign::Left;
    bool bold = false;
};

// One thing to draw, in canvas units, back to front.
struct DrawItem {
    enum class Kind { Picture, Text, Fill };
    Kind kind = Kind::Picture;
    std::string source;  // picture path under assets/ (Picture) or UTF-8 text (Text)
    // Picture and Fill: the area covered. Text: one line, aligned across the width and centred
    // vertically in the height.
    Rect rect;
    float alpha = 1.0f;
    uint32_t color = 0xFFFFFFFF;  // 0xRRGGBBAA: text colour, fill colour, or a tint for pressed buttons
    float fontSize = 0;           // canvas units, Text only
    TextAlign align = TextAlign::Left;
    bool bold = false;

    // The picture `source` over `rect`; a `tint` other than white multiplies its colours.
    static DrawItem picture(std::string source, Rect rect, float alpha = 1.0f, uint32_t tint = 0xFFFFFFFF) {
        DrawItem item;
        item.source = std::move(source);
        item.rect = rect;
        item.alpha = alpha;
        item.color = tint;
        return item;
    }
    // `rect` covered in `color`.
    static DrawItem fill(Rect rect, uint32_t color, float alpha = 1.0f) {
        DrawItem item;
        item.kind = Kind::Fill;
        item.rect = rect;
        item.color = color;
        item.alpha = alpha;
        return item;
    }
    // One line of `text` in `rect`, drawn as `style` says.
    static DrawItem text(std::string text, Rect rect, const TextStyle& style, float alpha = 1.0f) {
        DrawItem item;
        item.kind = Kind::Text;
        item.source = std::move(text);
        item.rect = rect;
        item.alpha = alpha;
        item.color = style.color;
        item.fontSize = style.size;
        item.align = style.align;
        item.bold = style.bold;
        return item;
    }
};

// What the game shows this frame; `revision` changes whenever any item does.
struct DisplayList {
    std::vector<DrawItem> items;
    uint64_t revision = 0;
};

// The canvas the game draws on. The desktop window stretches it to the whole window; headless keeps
// nothing but the last list.
class IDisplay {
public:
    virtual ~IDisplay() = default;
    // Draws `list` if its revision differs from the last one presented.
    virtual void present(const DisplayList& list) = 0;
    // The pictures to keep ready from now on, in order of need: the host hands them over once per
    // scene change. The display readies them once the frame it is about to present is on screen, so
    // the new scene comes first, and keeps the list to ready them again when the canvas changes size.
    virtual void preload(const std::vector<std::string>& pictures) = 0;
    virtual void setRenderQuality(RenderQuality quality) = 0;
    // Makes a picture known under `name` from its file bytes (a downloaded logo). A browser decodes
    // in the background, so the answer comes later: `done` runs on the game thread once decoding has
    // ended, true when the bytes are a picture this platform can draw. It may run before this returns.
    using PictureAdded = std::function<void(bool decoded)>;
    virtual void addPicture(const std::string& name, const std::string& bytes, PictureAdded done) = 0;
    // Width in canvas units of `text` drawn at `fontSize` (in the bold face when `bold`); used to
    // wrap and fit the texts the platform draws over the game.
    virtual float measureText(const std::string& text, float fontSize, bool bold = false) = 0;
    // Puts the window over the whole screen or gives it back; a platform without windows only
    // remembers the wish.
    virtual void setFullScreen(bool on) = 0;
    virtual bool fullScreen() const = 0;
};

}  // namespace pm
