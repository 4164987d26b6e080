#pragma once

namespace pm {

class INativeBridge {
public:
    virtual ~INativeBridge() = default;
    virtual void initialize() = 0;
    virtual void dispose() = 0;
    virtual bool isInitialized() const = 0;
};

// The base of the wrappers around platform extensions.
class NativeBridge : public INativeBridge {
public:
    void initialize() override { initialized_ = true; }
    void dispose() override { initialized_ = false; }
    bool isInitialized() const override { return initialized_; }

private:
    bool initialized_ = false;
};

}  // namespace pm
