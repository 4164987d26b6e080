#include "host/AppHost.h"

#include <cstdio>
#include <cstdlib>

#include "support/ads/ManifestUtil_IOS.h"
#include "support/debug/MovieMonitor.h"
#include "game/hints/Hints.h"
#include "game/engine/SceneDirector.h"
#include "host/DesktopControls.h"
#include "support/model/GameURLs.h"
#include "support/model/LibConsts.h"
#include "support/model/Settings.h"
#include "support/model/promotion/PromotionUtil_IOS.h"
#include "support/utils/ProcessState.h"
#include "support/utils/LocationUtil.h"
#include "support/utils/Log.h"
#include "platform/common/NumberText.h"
#include "platform/common/OutsideJson.h"

namespace pm {

namespace {

// A new run starts from a clean slate, as a new process would.
void resetProcessState() {
    ProcessState::resetAll();
}

// The promotion strip lies over the scene, under adverts and dialogs; it exists once the
// configuration enabled it.
PromotionUtil_IOS* strip() { return LibConsts::promotion.get(); }

// The strip's place on a scene: at the top, as asked, but on the level select, whose heading is
// there, at the bottom, below the level buttons.
constexpr int kLevelSelect = 3;
constexpr float kStripTop = 10;
constexpr float kStripBottom = 400;

// Marks an input as being handled, so that the inputs it hands on are not noted again.
class InputDepth {
public:
    explicit InputDepth(int& depth, bool counts = true) : depth_(depth), counts_(counts) {
        if (counts_) ++depth_;
    }
    ~InputDepth() {
        if (counts_) --depth_;
    }
    InputDepth(const InputDepth&) = delete;
    InputDepth& operator=(const InputDepth&) = delete;

private:
    int& depth_;
    bool counts_;
};

// A canvas point as script words that read back as the same float.
std::string pointWords(Point p) {
    auto word = [](float v) {
        std::string out = shortestFloatText(v);
        // The runner reads a double and narrows it; the shortest text of a float may narrow elsewhere.
        if (static_cast<float>(std::strtod(out.c_str(), nullptr)) != v) {
            char text[32];
            std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
            out = text;
        }
        return out;
    };
    return word(p.x) + " " + word(p.y);
}

// The runner's command for a device key; empty for a key it has no word for.
std::string keyCommand(DeviceKey key) {
    switch (key) {
        case DeviceKey::Back: return "key back";
        case DeviceKey::Menu: return "key menu";
        case DeviceKey::Home: return "key home";
        case DeviceKey::Other: return "";
    }
    return "";
}

}  // namespace

AppHost::AppHost(const Services& s, const std::map<std::string, std::string>& settingOverrides) : services_(s) {
    installServices(s);
    resetProcessState();
    Settings::load(settingOverrides);
    // The first store that cannot be kept is told to the player once; the stores log each failure.
    if (s.stores) s.stores->setTroubleListener([this] { noticeStoresNotKept(); });
    director_ = std::make_unique<SceneDirector>();
    buildLayers();
    controls_ = std::make_unique<DesktopControls>(*director_, services_,
                                                  [this](Point p) { return layerAt(p).id == LayerId::Scene; });
    hints_ = std::make_unique<HintEngine>(*director_);
    hints_->loadAll();
    // The rate service opens this app's review page; its id is known once the settings are filled.
    if (s.rateDialog) s.rateDialog->setReviewAddress(GameURLs::getGooglePlayReviewUrl());
    // The share panel speaks the language of the game's texts, the player's choice included.
    if (s.sharePanel) s.sharePanel->setLanguage([] { return LocationUtil::language(); });
}

AppHost::~AppHost() {
    if (services_.stores) services_.stores->setTroubleListener({});
    controls_.reset();
    hints_.reset();
    director_.reset();
    resetProcessState();
    installServices(Services{});
}

void AppHost::noticeStoresNotKept() {
    std::string text = "Progress cannot be saved on this device right now.";
    std::string file;
    if (services_.assets && services_.assets->readText("notices.json", file)) {
        OutsideJsonResult parsed = parseOutsideJson(file);
        const nlohmann::json& notice = parsed.outcome == OutsideJsonOutcome::Parsed && parsed.value.is_object()
                                           ? parsed.value.value("progressNotKept", nlohmann::json())
                                           : nlohmann::json();
        if (notice.is_object()) {
            for (const std::string& language : {LocationUtil::language(), std::string("en")}) {
                auto it = notice.find(language);
                if (it != notice.end() && it->is_string()) {
                    text = it->get<std::string>();
                    break;
                }
            }
        }
    }
    Log::error("progress cannot be saved this run; the player is told so once");
    if (services_.toast) services_.toast->show(text, true);
}

SceneDirector& AppHost::director() { return *director_; }
Clock& AppHost::clock() { return *services_.clock; }

void AppHost::placeStrip() {
    PromotionUtil_IOS* s = strip();
    if (!s || !s->isShown()) return;
    float wanted = director_->scene() == kLevelSelect ? kStripBottom : kStripTop;
    if (s->y() != wanted) s->show_topCenter(wanted);
}

void AppHost::buildLayers() {
    auto monitorShown = [] {
        const MovieMonitor* m = MovieMonitor::shared();
        return m && m->visible;
    };
    auto splash = [this] { return director_->splashShown(); };
    layers_ = {
        // The scene holds every point; a tap there goes to the object under it (tapScene).
        {.id = LayerId::Scene,
         .name = "scene",
         .revision = [this] { return director_->revision(); },
         .draw = [this](DisplayList& list) { director_->buildDisplay(list, pressed_); },
         .holds = [](Point) { return true; }},
        {.id = LayerId::Strip,
         .name = "promotion strip",
         .revision = [] { return strip() ? strip()->revision() : 0; },
         .draw = [](DisplayList& list) {
             if (strip()) strip()->appendTo(list);
         },
         .holds = [](Point p) { return strip() && strip()->hits(p); },
         .tap = [](Point p) { strip()->tapAt(p); }},
        // The strip lies under the hint, whose text and ring it must not hide.
        {.id = LayerId::Hint,
         .name = "hint button",
         .revision = [this] { return hints_->revision(); },
         .draw = [this](DisplayList& list) {
             hints_->appendTo(list, *services_.display);
             if (!hintButtonShown()) return;
             list.items.push_back(DrawItem::picture("pictures/shell/hint_button.svg", hintButtonRect()));
         },
         .holds = [this](Point p) { return hintButtonShown() && hintButtonRect().contains(p); },
         .tap = [this](Point) { requestHint(); }},
        // The outlines are drawn from the scene's state; what changes them touches the scene.
        {.id = LayerId::Controls,
         .name = "outlines",
         .revision = [] { return uint64_t{0}; },
         .draw = [this](DisplayList& list) { controls_->appendTo(list); }},
        // The share panel takes the taps on itself; the buttons beside it stay the game's.
        {.id = LayerId::SharePanel,
         .name = "share panel",
         .revision = [this] { return services_.sharePanel ? services_.sharePanel->revision() : 0; },
         .draw = [this](DisplayList& list) {
             if (services_.sharePanel) services_.sharePanel->appendTo(list, *services_.display);
         },
         .holds = [this](Point p) { return services_.sharePanel && services_.sharePanel->covers(p); },
         .tap = [this](Point p) {
             services_.sharePanel->tapAt(p);
             director_->touch();
         }},
        // The splash covers the game until it goes; adverts and dialogs may still show over it.
        {.id = LayerId::Splash,
         .name = "splash",
         .revision = [splash] { return splash() ? uint64_t{1} : uint64_t{0}; },
         .draw = [this](DisplayList& list) { director_->appendSplash(list); },
         .opaque = splash,
         .modal = splash},
        // A full-screen advert takes every tap, a banner those on itself.
        {.id = LayerId::Adverts,
         .name = "advert",
         .revision = [this] { return services_.overlay ? services_.overlay->revision() : 0; },
         .draw = [this](DisplayList& list) {
             if (services_.overlay) services_.overlay->appendTo(list);
         },
         .modal = [this] { return services_.overlay && services_.overlay->coversCanvas(); },
         .holds = [this](Point p) { return services_.overlay && services_.overlay->takesTapAt(p); },
         .tap = [this](Point p) { services_.overlay->tapAt(p); }},
        {.id = LayerId::Toast,
         .name = "toast",
         .revision = [this] { return services_.toast ? services_.toast->revision() : 0; },
         .draw = [this](DisplayList& list) {
             if (services_.toast) services_.toast->appendTo(list, *services_.display);
         }},
        {.id = LayerId::Dialog,
         .name = "dialog",
         .revision = [this] { return services_.dialog->revision(); },
         .draw = [this](DisplayList& list) { services_.dialog->appendTo(list, *services_.display); },
         .modal = [this] { return services_.dialog->isOpen(); },
         .tap = [this](Point p) { answerDialog(p); }},
        // A shown monitor counts the items under it and changes with every frame.
        {.id = LayerId::Monitor,
         .name = "monitor",
         .revision = [this, monitorShown] { return monitorShown() ? monitorFrames_ + 1 : 0; },
         .draw = [this, monitorShown](DisplayList& list) {
             if (!monitorShown()) return;
             ++monitorFrames_;
             MovieMonitor* monitor = MovieMonitor::shared();
             monitor->frame(services_.clock->nowMs(), static_cast<int>(list.items.size()));
             monitor->appendTo(list, *services_.display);
         }},
    };
}

const AppHost::Layer& AppHost::layerAt(Point p) {
    placeStrip();
    for (auto layer = layers_.rbegin(); layer != layers_.rend(); ++layer) {
        if ((layer->modal && layer->modal()) || (layer->holds && layer->holds(p))) return *layer;
    }
    // Not reached: the scene holds every point.
    return layers_.front();
}

AppHost::Landing AppHost::landingAt(Point p) {
    Landing at{&layerAt(p)};
    if (at.layer->id == LayerId::Scene) at.object = director_->objectAt(p);
    return at;
}

std::string AppHost::aboutLanding(const Landing& at) const {
    std::string about = "scene " + std::to_string(director_->scene());
    if (at.layer->id != LayerId::Scene) return about + ", on the " + at.layer->name;
    return at.object ? about + ", on " + at.object->name() : about;
}

void AppHost::take(const Landing& at, Point p) {
    if (at.layer->id == LayerId::Scene) {
        tapScene(at.object);
    } else if (at.layer->tap) {
        at.layer->tap(p);
    }
}

void AppHost::pointerDown(Point p) {
    Landing at = landingAt(p);
    // A press on a modal layer does nothing: its release answers it.
    if (at.modal()) return;
    if (inputListener_) noteInput("pointer down " + pointWords(p), aboutLanding(at));
    InputDepth nested(inputDepth_);
    pointerHeld_ = true;
    pressed_ = at.object ? at.object->name() : "";
    controls_->pointerDown(p, at.layer->id == LayerId::Scene && !at.object);
    director_->touch();
}

void AppHost::pointerUp(Point p) {
    // On an open dialog the release is noted as the dialog's answer.
    bool onDialog = services_.dialog->isOpen();
    if (!onDialog) noteInput("pointer up " + pointWords(p));
    InputDepth nested(inputDepth_, !onDialog);
    pointerHeld_ = false;
    std::string pressed = pressed_;
    pressed_.clear();
    director_->touch();
    // A press that revealed the hotspots ends with the reveal, not with a tap.
    if (controls_->pointerUp()) return;
    Landing at = landingAt(p);
    // Over the scene a release taps the object it was pressed on, and nothing else; every other
    // layer takes it as a tap.
    if (at.layer->id == LayerId::Scene) {
        hints_->dismiss();
        if (!at.object || at.object->name() != pressed) return;
    }
    take(at, p);
}

void AppHost::tapAt(Point p) {
    Landing at = landingAt(p);
    // A dialog's answer is noted by the button pressed, once it was given.
    bool onDialog = at.layer->id == LayerId::Dialog;
    if (!onDialog && inputListener_) noteInput("tapat " + pointWords(p), aboutLanding(at));
    InputDepth nested(inputDepth_, !onDialog);
    take(at, p);
}

void AppHost::answerDialog(Point p) {
    // A dialog's buttons lie where each platform's text metrics put them, so its answer is noted
    // by the button's index.
    int button = inputListener_ && inputDepth_ == 0 ? dialogButtonAt(p) : -1;
    uint64_t before = services_.dialog->revision();
    {
        InputDepth nested(inputDepth_);
        services_.dialog->tapAt(p);
    }
    if (button >= 0 && services_.dialog->revision() != before) noteInput("dialog " + std::to_string(button));
    director_->touch();
}

void AppHost::tapScene(SceneObject* object) {
    // A tap answers the hint: its text and mark go.
    hints_->dismiss();
    uint64_t entries = director_->sceneEntries();
    uint64_t offered = services_.sharePanel ? services_.sharePanel->revision() : 0;
    if (object) director_->tapObject(*object);
    // The share panel belongs to the scene it was offered on: moving on closes it, unless the
    // scene just entered offered it anew.
    if (services_.sharePanel && director_->sceneEntries() != entries && services_.sharePanel->revision() == offered) {
        services_.sharePanel->close();
    }
}

Hint AppHost::requestHint() {
    noteInput("key hint");
    // A dialog or a full-screen advert has the player's attention: a hint would show under it.
    if (services_.dialog->isOpen() || (services_.overlay && services_.overlay->coversCanvas())) return {};
    InputDepth nested(inputDepth_);
    Hint hint = hints_->request();
    director_->touch();
    return hint;
}

HintEngine& AppHost::hints() { return *hints_; }

bool AppHost::hintButtonShown() const {
    // Phones have the game's own hint flow; the desktop has no walkthrough server to turn to.
    std::string maker = services_.device ? services_.device->manufacturer() : "";
    bool phone = maker.find("Android") != std::string::npos || maker.find("iOS") != std::string::npos;
    // Only rooms have something to find; the title keeps its corner for its own panels.
    return !phone && !director_->splashShown() && SceneDirector::levelOf(director_->scene()) > 0;
}

Rect AppHost::hintButtonRect() { return {752, 437, 40, 40}; }

void AppHost::keyDown(DeviceKey key) {
    noteInput(keyCommand(key));
    InputDepth nested(inputDepth_);
    KeyEvent event = services_.lifecycle->fireKeyDown(key);
    if (key == DeviceKey::Back && !event.defaultPrevented) services_.system->exitApp();
    director_->touch();
}

void AppHost::controlKey(ControlKey key) {
    noteInput(std::string("key ") + controlKeyWord(key));
    InputDepth nested(inputDepth_);
    // While the share panel is open, the keys answer it as they answer a dialog: Escape closes it,
    // Tab and Shift+Tab move over its buttons and Enter presses the one focused.
    if (!services_.dialog->isOpen() && services_.sharePanel && services_.sharePanel->isOpen()) {
        SharePanel& panel = *services_.sharePanel;
        bool answered = true;
        if (key == ControlKey::Escape) {
            panel.close();
        } else if (key == ControlKey::Tab || key == ControlKey::ShiftTab) {
            panel.moveFocus(key == ControlKey::Tab);
        } else if (key != ControlKey::Enter || !panel.pressFocused()) {
            answered = false;
        }
        if (answered) {
            director_->touch();
            return;
        }
    }
    ControlOutcome outcome = controls_->key(key);
    // Escape with no dialog open is the back key, as it always was.
    if (outcome.then == ControlOutcome::Then::BackKey) keyDown(DeviceKey::Back);
    if (outcome.then == ControlOutcome::Then::TapAt) tapAt(outcome.at);
    director_->touch();
}

void AppHost::pointerMove(Point p) {
    // Only a held pointer's moves do anything; the others would flood a recording.
    if (pointerHeld_) noteInput("pointer move " + pointWords(p));
    InputDepth nested(inputDepth_);
    controls_->pointerMove(p);
}

DesktopControls& AppHost::controls() { return *controls_; }

void AppHost::activate() {
    noteInput("activate");
    InputDepth nested(inputDepth_);
    services_.lifecycle->fireActivate();
}

void AppHost::deactivate() {
    noteInput("deactivate");
    InputDepth nested(inputDepth_);
    services_.lifecycle->fireDeactivate();
}

void AppHost::setInputListener(InputListener listener) { inputListener_ = std::move(listener); }

void AppHost::noteInput(const std::string& command, const std::string& about) {
    if (!inputListener_ || inputDepth_ > 0 || command.empty()) return;
    inputListener_(services_.clock->nowUnits(), command, about);
}

void AppHost::pointerCancel() {
    if (!pointerHeld_) return;
    noteInput("pointer cancel");
    InputDepth nested(inputDepth_);
    pointerHeld_ = false;
    pressed_.clear();
    controls_->pointerUp();
    director_->touch();
}

int AppHost::dialogButtonAt(Point p) {
    // A copy of the open dialog, laid out as the real one is, says which button a tap presses.
    const AlertDialog& open = *services_.dialog;
    AlertDialog probe;
    int pressed = -1;
    probe.show(open.title(), open.message(), open.buttons(), [&pressed](int i) { pressed = i; });
    DisplayList scratch;
    probe.appendTo(scratch, *services_.display);
    probe.tapAt(p);
    return pressed;
}

void AppHost::pumpEvents() {
    if (services_.http) services_.http->pump();
    if (services_.audio) services_.audio->pump();
}

void AppHost::advanceTo(Clock::Units units) { services_.clock->advanceTo(units); }

const DisplayList& AppHost::displayList() {
    handPicturesAhead();
    placeStrip();
    std::vector<uint64_t> revisions;
    revisions.reserve(layers_.size());
    for (const Layer& layer : layers_) revisions.push_back(layer.revision());
    if (list_.revision != 0 && revisions == builtLayers_) return list_;
    // Drawing starts at the topmost opaque layer: what lies under it is not seen.
    size_t bottom = 0;
    for (size_t i = layers_.size(); i-- > 0;) {
        if (layers_[i].opaque && layers_[i].opaque()) {
            bottom = i;
            break;
        }
    }
    list_.items.clear();
    for (size_t i = bottom; i < layers_.size(); ++i) layers_[i].draw(list_);
    ++list_.revision;
    builtLayers_ = std::move(revisions);
    return list_;
}

void AppHost::handPicturesAhead() {
    // Every program asks for the list before it presents, so the display hears of a new scene
    // before its first frame; it readies nothing until that frame is on screen.
    if (picturesAheadEntry_ == director_->sceneEntries()) return;
    picturesAheadEntry_ = director_->sceneEntries();
    services_.display->preload(director_->picturesAroundCurrent());
}

}  // namespace pm
