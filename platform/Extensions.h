#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace pm {

// A platform extension opened by id: named native calls with plain values, and status events with
// a code and a level (both texts) coming back on the game thread.
class IExtension {
public:
    using StatusListener = std::function<void(const std::string& code, const std::string& level)>;
    virtual ~IExtension() = default;
    // Calls the native function `name`; gives its return value (null when it returns nothing).
    virtual nlohmann::json call(const std::string& name, const std::vector<nlohmann::json>& args) = 0;
    // Status events go to this listener (one at a time; a new one replaces the old, null removes it).
    virtual void setStatusListener(StatusListener listener) = 0;
    // The extension is released; further calls do nothing.
    virtual void dispose() = 0;
};

class IExtensions {
public:
    virtual ~IExtensions() = default;
    // The extension registered under `id`, or null when this platform has none.
    virtual std::shared_ptr<IExtension> open(const std::string& id) = 0;
};

}  // namespace pm
