#pragma once

namespace pm {

// A banner size in pixels. The slot constants index an adapter's banner-size table.
class AdSize {
public:
    static constexpr int PHONE_PORTRAIT = 0;
    static constexpr int PHONE_LANDSCAPE = 1;
    static constexpr int PAD_PORTRAIT = 2;
    static constexpr int PAD_LANDSCAPE = 3;
    static constexpr int IAB_MRECT = 4;

    AdSize() = default;
    AdSize(int width, int height) : width(width), height(height) {}

    // False when there is no other size; else whether both numbers match.
    bool equals(const AdSize* other) const { return other && other->width == width && other->height == height; }

    int width = 320;
    int height = 50;
};

}  // namespace pm
