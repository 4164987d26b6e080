#pragma once

#include <cstdint>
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

    // Memory of this process as the operating system reports it, in bytes (0 where unknown).
    struct Memory {
        uint64_t inUse = 0;        // allocated and in use by the program
        uint64_t privateBytes = 0; // the process's private resident memory
        uint64_t freeHeld = 0;     // held by the allocator but free
    };
    virtual Memory memory() const;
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
