#pragma once

#include <string>

namespace pm {

// Operating-system services the game asks for.
class ISystem {
public:
    virtual ~ISystem() = default;
    virtual void setKeepAwake(bool awake) = 0;
    // Ends the app after the current event.
    virtual void exitApp() = 0;
    // Hands an address to the browser or store app; false (and a log line) when it was refused.
    virtual bool openUrl(const std::string& url) = 0;
    virtual void setClipboard(const std::string& text) = 0;
};

// Read-only game files under assets/.
class IAssets {
public:
    virtual ~IAssets() = default;
    // The file's text, or false when it cannot be read.
    virtual bool readText(const std::string& path, std::string& out) const = 0;
    virtual bool exists(const std::string& path) const = 0;
};

// Where console lines go.
class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void write(const std::string& line) = 0;
};

}  // namespace pm
