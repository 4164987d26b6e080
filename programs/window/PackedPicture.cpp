/*
 * Run-length codes a surface's 32-bit pixels into one byte buffer and turns that back into pixels
 * or a texture. Packing sends the rows through the same encoder twice, first to add up the size
 * and then to write, so both passes must see the same pixels. Unpacking reads the records in order
 * and hands out bands of whole rows from one reused buffer, which the upload copies into a
 * texture.
 */
#include "programs/window/PackedPicture.h"

#include <algorithm>
#include <cstring>

namespace pm {

namespace {

constexpr uint16_t kRepeat = 0x8000;
// The length takes the low 15 bits, which leaves the top bit free for the repeat flag; longer
// stretches are split into several records.
constexpr int kLongestRecord = 0x7FFF;

// Counts the bytes of a row's records; the first pass sizes the buffer exactly.
struct Counter {
    size_t size = 0;
    void header(uint16_t) { size += 2; }
    void pixels(const uint32_t*, int n) { size += 4 * static_cast<size_t>(n); }
};

// Writes without a bounds check, relying on the buffer having been sized by Counter over the same
// rows. Records are 2 + 4n bytes long, so pixels may sit at unaligned addresses, hence memcpy.
struct Writer {
    uint8_t* at;
    void header(uint16_t h) {
        std::memcpy(at, &h, 2);
        at += 2;
    }
    void pixels(const uint32_t* p, int n) {
        std::memcpy(at, p, 4 * static_cast<size_t>(n));
        at += 4 * static_cast<size_t>(n);
    }
};

// Records end with the row. For example A A A B C C becomes 0x8003 A, 0x0001 B, 0x8002 C: 18 bytes
// instead of 24.
template <class Out>
void encodeRow(const uint32_t* row, int w, Out& out) {
    int x = 0;
    while (x < w) {
        int run = 1;
        while (x + run < w && run < kLongestRecord && row[x + run] == row[x]) ++run;
        if (run >= 2) {
            out.header(static_cast<uint16_t>(kRepeat | run));
            out.pixels(row + x, 1);
            x += run;
            continue;
        }
        // Pixels up to the next pair of equal ones go as they are.
        int n = 1;
        while (x + n < w && n < kLongestRecord && !(x + n + 1 < w && row[x + n] == row[x + n + 1])) ++n;
        out.header(static_cast<uint16_t>(n));
        out.pixels(row + x, n);
        x += n;
    }
}

}  // namespace

PackedPicture PackedPicture::pack(SDL_Surface* surface) {
    PackedPicture out;
    if (!surface || surface->w <= 0 || surface->h <= 0) return out;
    SDL_Surface* converted = nullptr;
    // Pictures with a colour key or fewer bits become 32-bit pixels with alpha, as a texture would.
    if (surface->format->BytesPerPixel != 4 || SDL_HasColorKey(surface) || surface->format->palette) {
        converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
        if (!converted) return out;
        surface = converted;
    }
    bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
    auto row = [&](int y) {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
    };
    Counter counter;
    for (int y = 0; y < surface->h; ++y) encodeRow(row(y), surface->w, counter);
    // The size must be final before the writer takes its pointer, since a later resize could move
    // the buffer.
    out.data_.resize(counter.size);
    Writer writer{out.data_.data()};
    for (int y = 0; y < surface->h; ++y) encodeRow(row(y), surface->w, writer);
    out.width_ = surface->w;
    out.height_ = surface->h;
    // Read from the surface after any conversion, so that the texture's format matches the packed
    // pixels.
    out.format_ = surface->format->format;
    if (locked) SDL_UnlockSurface(surface);
    // Null when nothing was converted, which SDL accepts; the caller's own surface is not freed
    // here.
    SDL_FreeSurface(converted);
    return out;
}

bool PackedPicture::unpack(int bandRows, const std::function<bool(int, int, const uint32_t*)>& band) const {
    if (empty()) return false;
    // At least one row, or the loop below would never advance. With 150 rows and bands of 64, the
    // bands hold 64, 64 and 22.
    bandRows = std::clamp(bandRows, 1, height_);
    std::vector<uint32_t> pixels(static_cast<size_t>(width_) * bandRows);
    const uint8_t* at = data_.data();
    const uint8_t* end = at + data_.size();
    for (int y0 = 0; y0 < height_; y0 += bandRows) {
        int rows = std::min(bandRows, height_ - y0);
        uint32_t* out = pixels.data();
        uint32_t* bandEnd = out + static_cast<size_t>(width_) * rows;
        while (out < bandEnd) {
            uint16_t h = 0;
            if (end - at < 2) return false;
            std::memcpy(&h, at, 2);
            at += 2;
            int n = h & kLongestRecord;
            bool repeat = h & kRepeat;
            size_t need = repeat ? 4 : 4 * static_cast<size_t>(n);
            // Refuses a zero length, which the encoder never writes, a record cut short, and one
            // that would run past the band.
            if (n == 0 || static_cast<size_t>(end - at) < need || n > bandEnd - out) return false;
            if (repeat) {
                uint32_t p = 0;
                std::memcpy(&p, at, 4);
                std::fill_n(out, n, p);
            } else {
                std::memcpy(out, at, need);
            }
            at += need;
            out += n;
        }
        if (!band(y0, rows, pixels.data())) return false;
    }
    return true;
}

SDL_Texture* PackedPicture::upload(SDL_Renderer* renderer) const {
    if (empty()) return nullptr;
    SDL_Texture* texture = SDL_CreateTexture(renderer, format_, SDL_TEXTUREACCESS_STATIC, width_, height_);
    if (!texture) return nullptr;
    // Bands keep the unpacked pixels small; they go to the texture one after another.
    bool ok = unpack(64, [&](int y, int rows, const uint32_t* pixels) {
        SDL_Rect r{0, y, width_, rows};
        return SDL_UpdateTexture(texture, &r, pixels, width_ * 4) == 0;
    });
    // A partly filled texture is destroyed, so the caller gets a whole one to own or null.
    if (!ok) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

}  // namespace pm
