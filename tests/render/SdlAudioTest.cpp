#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include "platform/common/FileAssets.h"
#include "programs/window/SdlAudio.h"
#include "tests/fakes/RecordingLog.h"

namespace pm {
namespace {

using namespace std::chrono_literals;

// The window's sound on SDL's dummy driver, which mixes in real time and plays nowhere.
class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        audio = std::make_unique<SdlAudio>(assets, log);
        ASSERT_FALSE(audio->silent()) << Mix_GetError();
        ASSERT_TRUE(audio->load("bgSound", "sounds/music_loop.ogg"));
        ASSERT_TRUE(audio->load("musa2", "sounds/get_item.ogg"));
        audio->setGroup("bgSound", SoundGroup::Music);
    }
    void TearDown() override {
        audio.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Pumps as the window's loop does until `done` holds; false after `limit`.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 3000ms) {
        for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
            audio->pump();
            if (done()) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    FileAssets assets{PELLIMORE_TEST_ASSETS};
    test::RecordingLog log;
    std::unique_ptr<SdlAudio> audio;
};

// Music made silent by the player's volume or by the app going away pauses where it is, with the
// device at rest, and goes on from there.
TEST_F(SdlAudioTest, SilencedMusicRestsAndGoesOnWhereItWas) {
    struct Case {
        const char* what;
        std::function<void(float)> setVolume;
    };
    for (const Case& c : {Case{"music volume", [&](float v) { audio->setGroupVolume(SoundGroup::Music, v); }},
                          Case{"global volume", [&](float v) { audio->setVolume(v); }}}) {
        audio->play("bgSound", 9999);
        EXPECT_FALSE(audio->resting()) << c.what;
        ASSERT_TRUE(pumpUntil([&] { return audio->streamPosition() > 0.3; })) << c.what;

        c.setVolume(0);
        double at = audio->streamPosition();
        EXPECT_TRUE(Mix_PausedMusic()) << c.what;
        EXPECT_TRUE(audio->resting()) << c.what;
        std::this_thread::sleep_for(300ms);
        audio->pump();
        EXPECT_DOUBLE_EQ(audio->streamPosition(), at) << c.what;

        c.setVolume(0.5f);
        EXPECT_FALSE(Mix_PausedMusic()) << c.what;
        EXPECT_FALSE(audio->resting()) << c.what;
        ASSERT_TRUE(pumpUntil([&] { return audio->streamPosition() > at; })) << c.what;
        EXPECT_LT(audio->streamPosition(), at + 1) << c.what << ": it went on from where it was";
        c.setVolume(1);
        audio->stopAll();
        EXPECT_TRUE(audio->resting()) << c.what;
    }
}

// Music that starts while its volume is 0 waits at its beginning.
TEST_F(SdlAudioTest, MusicStartedSilentWaitsAtItsBeginning) {
    audio->setGroupVolume(SoundGroup::Music, 0);
    audio->play("bgSound", 9999);
    EXPECT_TRUE(audio->resting());
    std::this_thread::sleep_for(200ms);
    EXPECT_DOUBLE_EQ(audio->streamPosition(), 0);
    audio->setGroupVolume(SoundGroup::Music, 1);
    EXPECT_FALSE(audio->resting());
    EXPECT_TRUE(pumpUntil([&] { return audio->streamPosition() > 0; }));
}

// Effects are short: at volume 0 none is mixed, and the device rests once the last one has ended.
TEST_F(SdlAudioTest, EffectsAreNotMixedSilentAndTheDeviceRestsAfterTheLast) {
    EXPECT_TRUE(audio->resting()) << "nothing played yet";

    audio->setGroupVolume(SoundGroup::Effects, 0);
    audio->play("musa2", 0);
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_TRUE(audio->resting());

    audio->setGroupVolume(SoundGroup::Effects, 1);
    audio->play("musa2", 0);
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_FALSE(audio->resting());
    audio->setGroupVolume(SoundGroup::Effects, 0);
    EXPECT_EQ(Mix_Playing(-1), 0) << "an effect turned down is over";
    EXPECT_TRUE(audio->resting());

    audio->setGroupVolume(SoundGroup::Effects, 1);
    audio->play("musa2", 0);
    EXPECT_FALSE(audio->resting());
    EXPECT_TRUE(pumpUntil([&] { return audio->resting(); })) << "the device still runs after the effect";
    EXPECT_EQ(Mix_Playing(-1), 0);
}

// Paused music is not audible: an effect over it wakes the device, and it rests again after.
TEST_F(SdlAudioTest, AnEffectOverPausedMusicWakesTheDeviceForItsLength) {
    audio->play("bgSound", 9999);
    audio->setGroupVolume(SoundGroup::Music, 0);
    EXPECT_TRUE(audio->resting());
    audio->play("musa2", 0);
    EXPECT_FALSE(audio->resting());
    EXPECT_TRUE(Mix_PausedMusic());
    EXPECT_TRUE(pumpUntil([&] { return audio->resting(); }));
    EXPECT_TRUE(Mix_PausedMusic());
}

}  // namespace
}  // namespace pm
