/*
 * Checks the player's own settings (music, effects, full screen and language) from the stored JSON
 * to what the player hears and sees. A test either seeds the store and restarts the run, so that
 * the values are read again, or calls the setters and looks at the store, the audio, the texts on
 * screen and the quit dialog. PlayerSettings and LocationUtil are used through static calls, so
 * their state is shared by the whole program and not held by the fixture. The last test turns to
 * the progress store, for the marks on the level select.
 */
#include "tests/fakes/GameFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/model/PlayerSettings.h"
#include "support/model/Settings.h"
#include "support/utils/LocationUtil.h"

namespace pm::test {

class PlayerSettingsGame : public GameFixture {
protected:
    nlohmann::json stored() { return run->stores().load(PlayerSettings::storeName()); }
    // Replaces the whole stored object, so a setting left out of the seed is missing from the
    // store and falls back to its default after the restart.
    void seed(const nlohmann::json& settings) {
        run->stores().save(PlayerSettings::storeName(), settings);
        run->restart();
        toTitle();
    }
    void tap(const std::string& name) {
        // A failed ASSERT returns from this helper only; the calling test carries on after it.
        ASSERT_NE(d().obj(name), nullptr) << name;
        d().tapObject(*d().obj(name));
    }
    // Whether a text the player sees now reads exactly `text`.
    bool onScreen(const std::string& text) {
        // Searches what the host would draw now and not the objects of the scene, so text that is
        // not being drawn does not count.
        for (const DrawItem& item : run->host().displayList().items) {
            if (item.kind == DrawItem::Kind::Text && item.source == text) return true;
        }
        return false;
    }
};

// Volumes are whole numbers from 0 to 10: 99 becomes 10, -4 becomes 0, 2.9 becomes 2 and the text
// "7" becomes 7. What cannot be read as a number, such as "loud", null or an array, gives the
// default of 10. For fullScreen, 1 counts as true and "no" as false. A language that is unknown or
// not text becomes empty, which stands for the device's language.
TEST_F(PlayerSettingsGame, StoredValuesAreReadConvertedAndHeldToTheirRanges) {
    struct Case {
        nlohmann::json stored;
        int music;
        int effects;
        bool fullScreen;
        std::string language;
        bool logged;
    };
    const Case cases[] = {
        {nlohmann::json::object(), 10, 10, false, "", false},
        {{{"music", 3}, {"effects", 0}, {"fullScreen", true}, {"language", "ru"}}, 3, 0, true, "ru", false},
        {{{"music", "7"}, {"effects", 99}}, 7, 10, false, "", true},
        {{{"music", -4}, {"effects", 2.9}}, 0, 2, false, "", true},
        {{{"music", 1e308}, {"effects", 18446744073709551615u}}, 10, 10, false, "", true},
        {{{"music", "loud"}, {"effects", nullptr}}, 10, 10, false, "", true},
        {{{"music", nlohmann::json::array({5})}}, 10, 10, false, "", true},
        {{{"fullScreen", 1}}, 10, 10, true, "", true},
        {{{"fullScreen", "no"}}, 10, 10, false, "", true},
        {{{"language", "xx"}}, 10, 10, false, "", true},
        {{{"language", 3}}, 10, 10, false, "", true},
        {{{"language", "zh-TW"}}, 10, 10, false, "zh-TW", false},
    };
    for (const Case& c : cases) {
        seed(c.stored);
        const PlayerSettings::Values& v = PlayerSettings::values();
        std::string what = c.stored.dump();
        EXPECT_EQ(v.music, c.music) << what;
        EXPECT_EQ(v.effects, c.effects) << what;
        EXPECT_EQ(v.fullScreen, c.fullScreen) << what;
        EXPECT_EQ(v.language, c.language) << what;
        EXPECT_EQ(PlayerSettings::fullScreenNow(), c.fullScreen) << what;
        // The audio takes volumes from 0 to 1, so a setting of 3 has to arrive as 0.3.
        EXPECT_EQ(run->audio().groupVolume(SoundGroup::Music), c.music / 10.0f) << what;
    }
}

TEST_F(PlayerSettingsGame, ChoicesAreWrittenAtOnceAndSurviveARestart) {
    toTitle();
    EXPECT_TRUE(stored().empty()) << "nothing is written before the player chooses";
    PlayerSettings::setMusic(4);
    // Setters hold values to the same range as reading does: 12 is stored as 10.
    PlayerSettings::setEffects(12);
    PlayerSettings::setFullScreen(true);
    PlayerSettings::setLanguage("it");
    // A language the game does not know is refused, and the earlier choice of "it" stays.
    PlayerSettings::setLanguage("klingon");
    EXPECT_EQ(stored(), (nlohmann::json{{"music", 4}, {"effects", 10}, {"fullScreen", true}, {"language", "it"}}));
    // No toTitle() follows, so the settings have to be read by the restart itself.
    run->restart();
    EXPECT_EQ(PlayerSettings::values().music, 4);
    EXPECT_EQ(PlayerSettings::values().effects, 10);
    EXPECT_TRUE(PlayerSettings::fullScreenNow());
    EXPECT_EQ(LocationUtil::language(), "it");
}

TEST_F(PlayerSettingsGame, ACorruptStoreIsMovedAsideAndTheDefaultsHold) {
    run->stores().save(PlayerSettings::storeName(), {{"music", 2}});
    // The text written here breaks off after a comma, so it does not parse. The stream is a
    // temporary that closes at the end of its statement, which puts the text in the file before
    // the restart reads it.
    std::filesystem::path file = dataDir / (PlayerSettings::storeName() + ".json");
    { std::ofstream(file) << "{\"music\": 2,"; }
    run->restart();
    // The default and not the 2, which was in both the good file and the broken one: nothing is
    // salvaged from a file that does not parse.
    EXPECT_EQ(PlayerSettings::values().music, 10);
    bool movedAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir)) {
        // rfind() from position 0 tests for a prefix, so whatever follows "corrupt-" in the name
        // is left open.
        movedAside |= entry.path().filename().string().rfind(PlayerSettings::storeName() + ".json.corrupt-", 0) == 0;
    }
    EXPECT_TRUE(movedAside);
}

TEST_F(PlayerSettingsGame, VolumesReachTheAudioApartAndTheGlobalSilenceStillWins) {
    toTitle();
    PlayerSettings::setMusic(3);
    PlayerSettings::setEffects(7);
    HeadlessAudio& audio = run->audio();
    EXPECT_FLOAT_EQ(audio.volumeOf("bgSound"), 0.3f);
    EXPECT_FLOAT_EQ(audio.volumeOf("musa4"), 0.7f);
    // Deactivating silences both groups without touching the settings, so activating again brings
    // back 0.7 and not full volume.
    run->host().deactivate();
    EXPECT_FLOAT_EQ(audio.volumeOf("bgSound"), 0);
    EXPECT_FLOAT_EQ(audio.volumeOf("musa4"), 0);
    run->host().activate();
    EXPECT_FLOAT_EQ(audio.volumeOf("musa4"), 0.7f);
    // The sound button mutes and unmutes as it always did, whatever the volumes.
    PlayerSettings::setMusic(10);
    tap("mySoundButton");
    // Muting takes bgSound out of the playing sounds and does not merely turn it down, and look 2
    // of the button shows the muted state.
    EXPECT_EQ(std::count(audio.playing().begin(), audio.playing().end(), "bgSound"), 0);
    EXPECT_EQ(d().look("mySoundButton"), 2);
    tap("mySoundButton");
    EXPECT_EQ(std::count(audio.playing().begin(), audio.playing().end(), "bgSound"), 1);
    EXPECT_FLOAT_EQ(audio.volumeOf("bgSound"), 1);
}

TEST_F(PlayerSettingsGame, TheChosenLanguageChangesTheScreenAndTheQuitDialogButNotTheMarket) {
    toTitle();
    tap("settingsNupp");
    ASSERT_TRUE(d().obj("settingsPanel")->onCanvas());
    EXPECT_TRUE(onScreen("Settings"));
    // Device, English, Simplified Chinese, Traditional Chinese, Russian.
    for (int i = 0; i < 4; ++i) tap("languageNext");
    EXPECT_EQ(PlayerSettings::values().language, "ru");
    EXPECT_TRUE(onScreen("Настройки"));
    EXPECT_FALSE(onScreen("Settings"));
    // The chosen language changes the words only; this test of location must not follow it.
    EXPECT_FALSE(LocationUtil::isLocatedInRussian()) << "the device's language still picks links and configuration";
    run->host().keyDown(DeviceKey::Back);
    ASSERT_TRUE(run->dialog().isOpen());
    EXPECT_EQ(run->dialog().title(), "Выход из игры");
    EXPECT_EQ(run->dialog().message(), "Вы уверены, что хотите выйти из игры?");
    run->dialog().press(2);
    // Back to the device's language, past Italian: the English words as they always were.
    tap("languageNext");
    tap("languageNext");
    EXPECT_EQ(PlayerSettings::values().language, "");
    run->host().keyDown(DeviceKey::Back);
    EXPECT_EQ(run->dialog().title(), "Quit Game");
    EXPECT_EQ(run->dialog().message(), "Are you sure you want to quit the game?");
}

TEST_F(PlayerSettingsGame, TheQuitDialogSpeaksEveryLanguageOfTheGame) {
    struct Case {
        const char* language;
        const char* title;
        std::vector<std::string> buttons;
    };
    const Case cases[] = {
        {"en", "Quit Game", {"More Games", "Yes", "No"}},
        {"zh-CN", "退出游戏", {"更多游戏", "是", "否"}},
        {"zh-TW", "退出遊戲", {"更多遊戲", "是", "否"}},
        {"ru", "Выход из игры", {"Другие игры", "Да", "Нет"}},
        {"it", "Esci dal gioco", {"Altri giochi", "Sì", "No"}},
        {"de", "Quit Game", {"More Games", "Yes", "No"}},
    };
    for (const Case& c : cases) {
        seed({{"language", ""}});
        // Set after seed(), whose restart reads the settings again, and directly, so that
        // languages are tried without being stored as a choice. "de" has no words of its own in
        // the dialog and gets the English ones.
        LocationUtil::setLanguageOverride(c.language);
        run->host().keyDown(DeviceKey::Back);
        ASSERT_TRUE(run->dialog().isOpen()) << c.language;
        EXPECT_EQ(run->dialog().title(), c.title) << c.language;
        EXPECT_EQ(run->dialog().buttons(), c.buttons) << c.language;
    }
}

TEST_F(PlayerSettingsGame, TheLevelSelectMarksEveryFinishedLevel) {
    for (int progress : {0, 3, 10}) {
        // Saved by hand because seed() in this fixture writes the settings store, not the progress
        // store.
        run->stores().save(Settings::get("progress_store"), {{"EscChaName", progress}});
        run->restart();
        toTitle();
        tap("playnupp");
        ASSERT_EQ(d().scene(), 3);
        for (int level = 1; level <= 10; ++level) {
            std::string mark = "done" + std::to_string(level);
            // Look 2 marks a finished level: at progress 3 that is done1 to done3, at 0 none and
            // at 10 all ten. The level that is open but not finished, 4 in the first of these,
            // stays at look 1.
            EXPECT_EQ(d().look(mark), level <= progress ? 2 : 1) << mark << " at progress " << progress;
        }
    }
}

}  // namespace pm::test
