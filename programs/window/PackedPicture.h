#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace pm {

// A rasterised picture kept run-length packed until it is drawn. Flat vector art packs to about a
// tenth of its pixels, and unpacking is quick enough to stay within a scene change's frame.
class PackedPicture {
public:
    PackedPicture() = default;
    // Packs a surface's pixels, converted to 32 bits where they are not; empty when SDL cannot convert.
    static PackedPicture pack(SDL_Surface* surface);

    bool empty() const { return width_ == 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    Uint32 format() const { return format_; }
    size_t bytes() const { return data_.size(); }

    // Unpacks the rows top to bottom, at most `bandRows` at a time, handing each band to `band` as
    // (first row, rows, pixels with a pitch of width * 4); stops early when `band` returns false.
    bool unpack(int bandRows, const std::function<bool(int, int, const uint32_t*)>& band) const;
    // A texture of the picture; null when SDL refuses one.
    SDL_Texture* upload(SDL_Renderer* renderer) const;

private:
    int width_ = 0;
    int height_ = 0;
    Uint32 format_ = 0;
    // Per row: records of a 16-bit header, then one pixel repeated (top bit set) or that many pixels.
    std::vector<uint8_t> data_;
};

}  // namespace pm
