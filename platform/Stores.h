#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace pm {

// Named local key-value stores, each one JSON object kept across runs.
class IStores {
public:
    virtual ~IStores() = default;
    // The stored object, or an empty object when there is none or it could not be read
    // (a corrupt file is moved aside and logged).
    virtual nlohmann::json load(const std::string& name) = 0;
    // Writes the whole object atomically; false (and a log line) when it could not be written.
    virtual bool save(const std::string& name, const nlohmann::json& data) = 0;
    // Called once, the first time a store could not be kept this run: a write failed, or a store
    // that exists could not be read and so is not written over.
    virtual void setTroubleListener(std::function<void()> listener) { (void)listener; }
};

// The once-only telling of a store's trouble, shared by the stores: trouble met before anyone
// listened is told to the first listener.
class StoreTrouble {
public:
    void listen(std::function<void()> listener) {
        listener_ = std::move(listener);
        tellIfDue();
    }
    void report() {
        troubled_ = true;
        tellIfDue();
    }

private:
    void tellIfDue() {
        if (!troubled_ || told_ || !listener_) return;
        told_ = true;
        listener_();
    }

    std::function<void()> listener_;
    bool troubled_ = false;
    bool told_ = false;
};

}  // namespace pm
