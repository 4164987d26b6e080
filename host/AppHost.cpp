#include "host/AppHost.h"

#include <array>

#include "support/ads/ManifestUtil_IOS.h"
#include "support/debug/MovieMonitor.h"
#include "game/SceneDirector.h"
#include "support/model/GameURLs.h"
#include "support/model/LibConsts.h"
#include "support/model/Settings.h"
#include "support/model/promotion/PromotionUtil_IOS.h"
#include "support/utils/ProcessState.h"

namespace pm {

namespace {

// A new run starts from a clean slate, as a new process would.
void resetProcessState() {
    ProcessState::resetAll();
}

// The promotion strip lies over the scene, under adverts and dialogs; it exists once the
// configuration enabled it.
PromotionUtil_IOS* strip() { return LibConsts::promotion.get(); }

}  // namespace

AppHost::AppHost(const Services& s, const std::map<std::string, std::string>& settingOverrides) : services_(s) {
    installServices(s);
    resetProcessState();
    Settings::load(settingOverrides);
    director_ = std::make_unique<SceneDirector>();
    // The rate service opens this app's review page; its id is known once the settings are filled.
    if (s.rateDialog) s.rateDialog->setReviewAddress(GameURLs::getGooglePlayReviewUrl());
}

AppHost::~AppHost() {
    director_.reset();
    resetProcessState();
    installServices(Services{});
}

SceneDirector& AppHost::director() { return *director_; }
Clock& AppHost::clock() { return *services_.clock; }

void AppHost::pointerDown(Point p) {
    if (services_.dialog->isOpen() || director_->splashShown()) return;
    if (services_.overlay && services_.overlay->coversCanvas()) return;
    SceneObject* o = strip() && strip()->hits(p) ? nullptr : director_->objectAt(p);
    pressed_ = o ? o->name() : "";
    director_->touch();
}

void AppHost::pointerUp(Point p) {
    std::string pressed = pressed_;
    pressed_.clear();
    director_->touch();
    if (services_.dialog->isOpen() || (services_.overlay && services_.overlay->coversCanvas())) {
        tapAt(p);
        return;
    }
    if (strip() && strip()->hits(p)) {
        tapAt(p);
        return;
    }
    SceneObject* o = director_->objectAt(p);
    if (o && o->name() == pressed) tapAt(p);
}

void AppHost::tapAt(Point p) {
    if (services_.dialog->isOpen()) {
        services_.dialog->tapAt(p);
        director_->touch();
        return;
    }
    // An advert lies over the game: a full-screen one takes every tap, a banner those on itself.
    if (services_.overlay && (services_.overlay->tapAt(p) || services_.overlay->coversCanvas())) return;
    if (director_->splashShown()) return;
    if (strip() && strip()->tapAt(p)) return;
    if (SceneObject* o = director_->objectAt(p)) director_->tapObject(*o);
}

void AppHost::keyDown(DeviceKey key) {
    KeyEvent event = services_.lifecycle->fireKeyDown(key);
    if (key == DeviceKey::Back && !event.defaultPrevented) services_.system->exitApp();
    director_->touch();
}

void AppHost::activate() { services_.lifecycle->fireActivate(); }
void AppHost::deactivate() { services_.lifecycle->fireDeactivate(); }

void AppHost::pumpEvents() {
    if (services_.http) services_.http->pump();
}

void AppHost::advanceTo(Clock::Units units) { services_.clock->advanceTo(units); }

const DisplayList& AppHost::displayList() {
    // What is drawn, bottom to top: the game (or the splash), the promotion strip, adverts, a toast,
    // the dialog, the performance monitor. Any layer that changed rebuilds the whole list.
    bool splash = director_->splashShown();
    std::array<uint64_t, 6> layers = {director_->revision(),
                                      splash ? 1u : 0u,
                                      strip() ? strip()->revision() : 0,
                                      services_.overlay ? services_.overlay->revision() : 0,
                                      services_.toast ? services_.toast->revision() : 0,
                                      services_.dialog->revision()};
    // A shown monitor changes every frame; hiding it comes from a key, which touches the game.
    MovieMonitor* monitor = MovieMonitor::shared();
    bool monitorShown = monitor && monitor->visible;
    if (list_.revision != 0 && !monitorShown && layers == builtLayers_) return list_;
    director_->buildDisplay(list_, pressed_);
    if (strip() && !splash) strip()->appendTo(list_);
    if (services_.overlay) services_.overlay->appendTo(list_);
    if (services_.toast) services_.toast->appendTo(list_, *services_.display);
    services_.dialog->appendTo(list_, *services_.display);
    if (monitorShown) {
        monitor->frame(services_.clock->nowMs(), static_cast<int>(list_.items.size()));
        monitor->appendTo(list_, *services_.display);
    }
    ++list_.revision;
    builtLayers_ = layers;
    return list_;
}

std::vector<std::string> AppHost::picturesInUse() const {
    return director_->picturesAroundCurrent();
}

}  // namespace pm
