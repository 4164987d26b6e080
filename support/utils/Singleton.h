#pragma once

#include <memory>

#include "support/utils/ProcessState.h"

namespace pm {

// One instance per run, made at the first getInstance(); resetInstance() forgets it, as a new
// process would start without it, and a restart of the run does so by itself.
template <class T>
class Singleton {
public:
    static T& getInstance() {
        auto& instance = slot();
        if (!instance) {
            instance = std::make_unique<T>();
            ProcessState::onReset(&instance, [] { resetInstance(); });
        }
        return *instance;
    }
    static void resetInstance() { slot().reset(); }

private:
    static std::unique_ptr<T>& slot() {
        static std::unique_ptr<T> instance;
        return instance;
    }
};

}  // namespace pm
