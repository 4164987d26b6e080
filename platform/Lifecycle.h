#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace pm {

enum class DeviceKey { Back, Menu, Home, Other };

struct KeyEvent {
    DeviceKey key = DeviceKey::Other;
    // Set by a listener to keep the platform from its default action (the back key leaves the app).
    bool defaultPrevented = false;
};

// App activation, deactivation and device keys, as the platform delivers them.
class LifecycleEvents {
public:
    void onActivate(std::function<void()> listener) { activate_.push_back(std::move(listener)); }
    void onDeactivate(std::function<void()> listener) { deactivate_.push_back(std::move(listener)); }
    void onKeyDown(std::function<void(KeyEvent&)> listener) { keyDown_.push_back(std::move(listener)); }

    void fireActivate() { for (auto& l : copy(activate_)) l(); }
    void fireDeactivate() { for (auto& l : copy(deactivate_)) l(); }
    // Returns the event after every listener saw it.
    KeyEvent fireKeyDown(DeviceKey key) {
        KeyEvent event{key, false};
        for (auto& l : copy(keyDown_)) l(event);
        return event;
    }

private:
    template <class T>
    static std::vector<T> copy(const std::vector<T>& v) { return v; }
    std::vector<std::function<void()>> activate_;
    std::vector<std::function<void()>> deactivate_;
    std::vector<std::function<void(KeyEvent&)>> keyDown_;
};

}  // namespace pm
