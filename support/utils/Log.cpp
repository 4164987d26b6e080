/*
 * Hands a finished line to the platform's log sink, or to stderr without one.
 */
#include "support/utils/Log.h"

#include <cstdio>

#include "platform/Services.h"

namespace pm {

void Log::line(const std::string& text) {
    if (ILogSink* sink = services().log) {
        sink->write(text);
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

}  // namespace pm
