#pragma once

#include <memory>

namespace pm {

// A network's bridge as the one bridge of the run, over its behaviour `Base`. `Bridge` befriends
// this class so that nothing else can build a second one.
template <class Bridge, class Base>
class SingletonBridge : public Base {
public:
    // The one bridge, opened on first use; holders keep it alive after it is disposed.
    static std::shared_ptr<Bridge> getInstance() {
        auto& held = slot();
        if (!held) held = std::shared_ptr<Bridge>(new Bridge());
        return held;
    }
    // Forgets the bridge, as at the start of a new process.
    static void resetInstance() { slot().reset(); }

    // Releases the extension and forgets the bridge, so the next getInstance() opens a new one. An
    // older bridge that is disposed late leaves the current one alone.
    void dispose() override {
        Base::dispose();
        if (slot().get() == static_cast<Bridge*>(this)) slot().reset();
    }

private:
    static std::shared_ptr<Bridge>& slot() {
        static std::shared_ptr<Bridge> held;
        return held;
    }
};

}  // namespace pm
