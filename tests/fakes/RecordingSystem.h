#pragma once

#include <optional>
#include <string>

#include "programs/headless/HeadlessServices.h"

namespace pm::test {

// The headless system (it keeps the opened addresses and refuses what the desktop refuses) that
// also shows the clipboard and reports the memory figures a test chooses.
struct RecordingSystem : HeadlessSystem {
    std::string clipboard;
    // Unset: this process's own figures.
    std::optional<Memory> figures;

    void setClipboard(const std::string& text) override {
        clipboard = text;
        HeadlessSystem::setClipboard(text);
    }
    Memory memory() const override { return figures ? *figures : HeadlessSystem::memory(); }
};

}  // namespace pm::test
