/*
 * Loads the game's whole layout book from the test assets and holds it to the files on disk:
 * loading must log nothing, and the pictures and sounds it names must exist. A few scenes and
 * persistent objects are also required by number or name.
 */
#include <gtest/gtest.h>

#include "game/engine/Layout.h"
#include "game/engine/Sounds.h"
#include "platform/Services.h"
#include "platform/common/FileAssets.h"
#include "tests/fakes/RecordingLog.h"

namespace pm {

namespace {

// The layouts as the game reads them, with every log line they cause.
struct Book {
    FileAssets assets{PELLIMORE_TEST_ASSETS};
    test::RecordingLog log;
    LayoutBook book;
    Book() {
        Services s;
        s.assets = &assets;
        s.log = &log;
        installServices(s);
        book.loadAll();
        // The services point at members of this struct, so an empty set replaces them once loading
        // is done and no pointer outlives the book.
        installServices(Services{});
    }
};

}  // namespace

TEST(Assets, EveryLayoutLoadsCleanlyAndEveryPictureExists) {
    Book b;
    EXPECT_TRUE(b.log.lines.empty()) << b.log.lines.front();
    auto pictures = b.book.allPictures();
    EXPECT_FALSE(pictures.empty());
    for (const std::string& p : pictures) EXPECT_TRUE(b.assets.exists(p)) << "missing picture " << p;
    EXPECT_TRUE(b.assets.exists("pictures/shell/splash.svg"));
}

TEST(Assets, EverySoundOfTheTableExists) {
    FileAssets assets{PELLIMORE_TEST_ASSETS};
    for (const SoundInfo& s : kSoundTable) EXPECT_TRUE(assets.exists(s.file)) << "missing sound " << s.file;
}

TEST(Assets, ShellScenesHaveLayouts) {
    Book b;
    for (int scene : {1, 2, 3, 12, 30, 51, 72, 91, 92, 114, 132, 153, 173, 201}) {
        EXPECT_NE(b.book.scene(scene), nullptr) << "scene " << scene;
    }
    for (const char* name : {"menuNupp", "mySoundButton"}) {
        bool found = false;
        // Or-ing keeps an earlier match when later entries differ.
        for (const auto& entry : b.book.persistent()) found |= entry.name == name;
        EXPECT_TRUE(found) << name;
    }
}

}  // namespace pm
