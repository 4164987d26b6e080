#pragma once

#include <cstdio>
#include <string>

#include "platform/System.h"

namespace pm {

// Console lines to standard error, or appended to a file named by --log.
class StreamLog : public ILogSink {
public:
    // An empty path writes to standard error; a file that cannot be opened falls back to it.
    explicit StreamLog(const std::string& path);
    ~StreamLog() override;
    void write(const std::string& line) override;

private:
    FILE* out_ = stderr;
};

}  // namespace pm
