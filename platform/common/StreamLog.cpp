/*
 * Sends each console line to one C stream and flushes it at once, so what was written survives a
 * crash of the game.
 */
#include "platform/common/StreamLog.h"

namespace pm {

StreamLog::StreamLog(const std::string& path) {
    if (path.empty()) return;
    if (FILE* f = std::fopen(path.c_str(), "a")) {
        out_ = f;
    } else {
        std::fprintf(stderr, "Error Log:\tcannot open log file %s; logging to standard error \n", path.c_str());
    }
}

StreamLog::~StreamLog() {
    // Standard error was not opened here, so it is left open.
    if (out_ != stderr) std::fclose(out_);
}

void StreamLog::write(const std::string& line) {
    std::fputs(line.c_str(), out_);
    std::fputc('\n', out_);
    std::fflush(out_);
}

}  // namespace pm
