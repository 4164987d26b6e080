/*
 * Rasterises the pictures named by the game's layouts twice each and compares the two results
 * pixel by pixel. The layout book is loaded first, through temporarily installed services, and
 * then walked to collect a set of path, width and height. Each entry of that set is read as text,
 * rendered twice under the same key, checked for size, equality and visible content, and its
 * surfaces are freed.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <tuple>

#include "game/engine/Layout.h"
#include "platform/Services.h"
#include "platform/common/FileAssets.h"
#include "programs/window/Rasteriser.h"

namespace pm {

namespace {

struct NullLog : ILogSink {
    void write(const std::string&) override {}
};

// Every picture with each size the layouts draw it at.
std::set<std::tuple<std::string, int, int>> picturesAtTheirSizes(const LayoutBook& book, float scale) {
    std::set<std::tuple<std::string, int, int>> out;
    // A std::function rather than a plain lambda, because the walk calls itself by name for the
    // children.
    std::function<void(const std::vector<ObjectLayout>&)> walk = [&](const std::vector<ObjectLayout>& entries) {
        for (const ObjectLayout& s : entries) {
            for (const std::string& p : s.looks) {
                // Adding 0.5 rounds to the nearest pixel: a width of 33.3 at scale 2 is 66.6,
                // which becomes 67. The set keeps one entry for a repeated size and separate
                // entries for different sizes.
                if (!p.empty()) out.insert({p, int(s.rect.w * scale + 0.5f), int(s.rect.h * scale + 0.5f)});
            }
            walk(s.children);
        }
    };
    for (const auto& [n, scene] : book.scenes()) {
        if (!scene.background.empty()) {
            out.insert({scene.background, int(kCanvasWidth * scale), int(kCanvasHeight * scale)});
        }
        walk(scene.objects);
    }
    walk(book.persistent());
    for (int level = 1; level <= 10; ++level) walk(book.slots(level));
    return out;
}

}  // namespace

// The SVG rasteriser has given streaky output on repeated loads at some sizes; every picture must
// come out the same twice, at twice the design size (the largest the window rasterises).
TEST(Render, EveryPictureRendersTheSameTwice) {
    FileAssets assets{PELLIMORE_TEST_ASSETS};
    NullLog log;
    Services s;
    s.assets = &assets;
    s.log = &log;
    installServices(s);
    LayoutBook book;
    book.loadAll();
    // The installed services point at locals of this test, so blank ones replace them as soon as
    // the book is loaded.
    installServices(Services{});

    auto pictures = picturesAtTheirSizes(book, 2.0f);
    // Layouts that failed to load would leave the set nearly empty and the loop below with nothing
    // to fail on.
    ASSERT_GT(pictures.size(), 50u);
    for (const auto& [path, w, h] : pictures) {
        std::string text;
        ASSERT_TRUE(assets.readText(path, text)) << path;
        Rasteriser::Key key{path, w, h};
        auto a = Rasteriser::rasterise(key, assets.resolve(path), text);
        auto b = Rasteriser::rasterise(key, assets.resolve(path), text);
        ASSERT_NE(a.surface, nullptr) << path << ": " << a.error;
        ASSERT_NE(b.surface, nullptr) << path << ": " << b.error;
        EXPECT_EQ(a.surface->w, w) << path;
        EXPECT_EQ(a.surface->h, h) << path;
        // Rows are compared only when size and pixel format agree; otherwise one row length would
        // not fit both surfaces.
        bool same = a.surface->w == b.surface->w && a.surface->h == b.surface->h &&
                    a.surface->format->format == b.surface->format->format;
        for (int y = 0; same && y < a.surface->h; ++y) {
            const auto* ra = static_cast<const uint8_t*>(a.surface->pixels) + y * a.surface->pitch;
            const auto* rb = static_cast<const uint8_t*>(b.surface->pixels) + y * b.surface->pitch;
            // Only the visible bytes count, since the pitch may include padding with arbitrary
            // content: 33 pixels of 4 bytes compare 132 bytes, whatever the pitch.
            same = std::memcmp(ra, rb, a.surface->w * a.surface->format->BytesPerPixel) == 0;
        }
        EXPECT_TRUE(same) << path << " at " << w << "x" << h << " differs between two renders";
        // A picture that draws nothing at all is a broken file, not art.
        bool anyPixel = false;
        // The alpha test reads each pixel as one 32-bit value, which holds only for 4-byte
        // formats.
        if (a.surface->format->BytesPerPixel == 4) {
            for (int y = 0; !anyPixel && y < a.surface->h; ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(a.surface->pixels) +
                                                                     y * a.surface->pitch);
                for (int x = 0; x < a.surface->w; ++x) anyPixel |= (row[x] & a.surface->format->Amask) != 0;
            }
            EXPECT_TRUE(anyPixel) << path << " renders fully transparent";
        }
        SDL_FreeSurface(a.surface);
        SDL_FreeSurface(b.surface);
    }
}

}  // namespace pm
