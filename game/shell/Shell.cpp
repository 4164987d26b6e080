// The frame around the levels: scene 1, the title, the level select, the level ends and the
// game-complete scene.
#include <nlohmann/json.hpp>
#include <string>

#include "support/ads/mediator/AdIosUtil.h"
#include "game/engine/SceneDirector.h"
#include "game/engine/SceneObject.h"
#include "game/engine/SceneTable.h"
#include "game/shell/SettingsScreen.h"
#include "support/model/Settings.h"
#include "platform/Services.h"
#include "support/utils/Log.h"
#include "support/utils/ShareUtil.h"

namespace pm {

namespace {

// The level-complete scenes: where each level ends and where its continue button leads.
struct LevelEnd {
    int level;
    int scene;
    const char* continueButton;
    const char* continueHandler;
    int next;
};

constexpr LevelEnd kLevelEnds[] = {
    {1, 12, "continue1", "pleaseContinue", 13},
    {2, 30, "continue2", "pleaseContinue2", 31},
    {3, 51, "continue3", "pleaseContinue3", 52},
    {4, 72, "continue4", "pleaseContinue4", 73},
    {5, 91, "continue5", "pleaseContinue5", 93},
    {6, 114, "continue6", "pleaseContinue6", 115},
    {7, 132, "continue7", "pleaseContinue7", 133},
    {8, 153, "continue8", "pleaseContinue8", 154},
    {9, 173, "continue9", "pleaseContinue9", 174},
};

}  // namespace

int SceneDirector::levelCompleteScene(int level) {
    for (const LevelEnd& end : kLevelEnds) {
        if (end.level == level) return end.scene;
    }
    // Level 10 ends on its opened exit door.
    return level == 10 ? 201 : 0;
}

void SceneDirector::registerShell() {
    // Raises the stored progress to `level` and writes it at once; it never goes down. What the store
    // holds now is read first, so that a value written since the title is raised, never lowered.
    auto save = [this](int level) {
        if (!escapeChallengeData) escapeChallengeData = SharedObject::getLocal(Settings::get("progress_store"));
        escapeChallengeData->reload();
        if (storedProgress() < level) {
            escapeChallengeData->data()["EscChaName"] = level;
            escapeChallengeData->flush();
        }
    };

    SceneTable table(*this);
    auto interstitial = [] { AdIosUtil::getInstance().showInterstitialAd(); };

    // Scene 1: the sounds and the two persistent buttons; the engine moves on to the title by itself.
    // The menu button leads to the title from every scene of a room, so it stays armed.
    table.scene(1)
        .nav("menuNupp", 2, {.handler = "mineMenyy", .sound = Sound::musa7, .then = interstitial, .keepsArmed = true})
        .step([this] {
            for (const SoundInfo& s : kSoundTable) {
                services().audio->load(s.field, s.file, [field = s.field, file = s.file](bool ok) {
                    if (!ok) Log::error("sound", field, file, "cannot be loaded");
                });
                // The background music follows the player's music volume, every other sound the effects'.
                if (s.sound == Sound::bgSound) services().audio->setGroup(s.field, SoundGroup::Music);
                if (s.sound == Sound::bgSound) play(Sound::bgSound, kMusicRepeats);
            }
        })
        .hotspot("mySoundButton", "PlaymySoundButton", [this] {
            int current = look("mySoundButton");
            if (current == 1) {
                showLook("mySoundButton", 2);
                stopAllSounds();
            } else if (current == 2) {
                stopAllSounds();
                showLook("mySoundButton", 1);
                play(Sound::bgSound, kMusicRepeats);
            }
        });

    // Scene 2: the title, where every level starts afresh.
    registerSettingsScreen(*this);
    table.scene(2)
        .step([this] {
            vars_.resetAll();
            hide("menuNupp");
            escapeChallengeData = SharedObject::getLocal(Settings::get("progress_store"));
            auto& data = escapeChallengeData->data();
            if (!data.contains("EscChaName") || data["EscChaName"].is_null()) {
                Log::traced("no saved progress");
                data["EscChaName"] = 0;
                escapeChallengeData->flush();
            } else {
                const nlohmann::json& stored = data["EscChaName"];
                Log::traced("EscChaName", stored.dump());
                // An edited value is read converted and left in the store until a level end raises it.
                int progress = storedProgress();
                if (!(stored.is_number_integer() && stored == progress)) {
                    Log::error("EscChaName stored value converted:",
                               stored.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "->", progress);
                }
            }
        })
        .nav("playnupp", 3, {.handler = kPlayHandler, .sound = Sound::musa7})
        .arm("settingsNupp", "settingsNuppClick");

    // Scene 3: the level select; a level opens once the one before it is complete.
    finished_.registerIn(vars_);
    SceneScript select = table.scene(3);
    select
        .step([this] {
            hide("menuNupp");
            int progress = storedProgress();
            // The marks of the finished levels follow these through the layout.
            finished_.follow(progress);
            for (int level = 2; level <= 10; ++level) {
                bool open = progress >= level - 1;
                setAlpha("le" + std::to_string(level), open ? 1.0f : 0.3f);
                if (SceneObject* button = obj("le" + std::to_string(level))) button->inert = !open;
                // The padlock says in art what the dimming says in opacity.
                if (obj("lock" + std::to_string(level))) {
                    open ? hide("lock" + std::to_string(level)) : show("lock" + std::to_string(level));
                }
            }
        })
        .nav("backFr3", 2, {.then = [this] { restartMusic(); }});
    for (int level = 1; level <= 10; ++level) {
        std::string button = "le" + std::to_string(level);
        // The first level is always open; another one while its button is shown opened.
        When open = level == 1 ? When{} : When([button](SceneDirector& d) { return d.alpha(button) == 1.0f; });
        select.gate(button, open, firstSceneOf(level), {.sound = Sound::musa7});
    }

    // The level ends: store the progress, then a continue button into the next level.
    for (const LevelEnd& end : kLevelEnds) {
        SceneScript ending = table.scene(end.scene);
        ending.step([this, end, save] {
            save(end.level);
            if (end.level == 1) Log::traced("EscChaName", storedProgress());
        });
        // The rating panel of scene 72.
        if (end.level == 4) {
            ending.hotspot("goMEOW1", "rateMEOW1", [this] {
                hide("rateMEOW");
                play(Sound::musa4);
                ShareUtil::getInstance().rate();
            });
            for (const char* n : {"2", "3"}) {
                ending.hotspot(std::string("goMEOW") + n, std::string("rateMEOW") + n, [this] {
                    hide("rateMEOW");
                    play(Sound::musa4);
                });
            }
        }
        ending.step([this] { play(Sound::musa6); })
            .nav(end.continueButton, end.next,
                 {.handler = end.continueHandler, .sound = Sound::musa7, .then = interstitial})
            .step([end] {
                if (end.level == 5 || end.level == 8) ShareUtil::getInstance().share_1();
                if (end.level == 7 || end.level == 9) ShareUtil::getInstance().trySequel();
            });
    }

    // Scene 201 ends level 10; scene 92 ends the game.
    table.scene(201).nav("go10", 92, {.handler = "minev2ljalev10"});
    table.scene(92)
        .step([save] { save(10); })
        .hotspot("haveyou1", "haveyou1Click",
                 [] { ShareUtil::getInstance().gotoMarket(Settings::get("promoted_app_1")); })
        .hotspot("haveyou2", "haveyou2Click",
                 [] { ShareUtil::getInstance().gotoMarket(Settings::get("promoted_app_2")); })
        .hotspot("rateHere", "rateHere5", [] { ShareUtil::getInstance().rate(); })
        // This way to the level select passes no title; without a reset here the levels played
        // since would keep their armed-slot guards and could not be played again.
        .nav("backFr92", 3, {.before = [this] {
                                 restartMusic();
                                 vars_.resetAll();
                             }})
        .step([] {
            AdIosUtil::getInstance().showInterstitialAd();
            ShareUtil::getInstance().trySequel();
        });
}

}  // namespace pm
