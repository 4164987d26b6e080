#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/System.h"

namespace pm::test {

// Keeps every console line, in order.
struct RecordingLog : ILogSink {
    std::vector<std::string> lines;

    void write(const std::string& line) override { lines.push_back(line); }
    // Some line contains `text`.
    bool has(const std::string& text) const { return count(text) > 0; }
    // How many lines contain `text`.
    int count(const std::string& text) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
};

}  // namespace pm::test
