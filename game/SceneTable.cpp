#include "game/SceneTable.h"

#include <optional>

namespace pm {

SceneScript& SceneScript::step(std::function<void()> run) {
    d_.appendEntryStep(scene_, std::move(run));
    return *this;
}

SceneScript& SceneScript::hotspot(const std::string& object, const std::string& handler, std::function<void()> run) {
    d_.handler(handler, std::move(run));
    return arm(object, handler);
}

SceneScript& SceneScript::arm(const std::string& object, const std::string& handler) {
    SceneDirector& d = d_;
    d.declareUse({scene_, object});
    return step([&d, object, handler] { d.arm(object, handler); });
}

std::string SceneScript::navHandlerName(const std::string& object) {
    if (object.rfind("zoom", 0) == 0) return "s" + object.substr(1);
    if (object.rfind("backFr", 0) == 0) return "back" + object.substr(6);
    return object + "Click";
}

SceneScript& SceneScript::nav(const std::string& object, int target) {
    SceneDirector& d = d_;
    d.declareUse({scene_, "", target});
    std::string handler = navHandlerName(object);
    return hotspot(object, handler, [&d, object, handler, target] {
        d.disarm(object, handler);
        d.go(target);
    });
}

SceneScript& SceneScript::nav(const std::string& object, int target, Sound sound) {
    SceneDirector& d = d_;
    d.declareUse({scene_, "", target});
    std::string handler = navHandlerName(object);
    return hotspot(object, handler, [&d, object, handler, target, sound] {
        d.disarm(object, handler);
        d.go(target);
        d.play(sound);
    });
}

}  // namespace pm
