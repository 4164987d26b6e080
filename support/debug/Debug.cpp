#include "support/debug/Debug.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Services.h"
#include "support/utils/ProcessState.h"
#include "support/utils/Util.h"

namespace pm {

namespace {

const ResetAtRestart kReset{&Debug::reset};


// The app clock keeps lines of a headless run comparable from one run to the next.
std::string timeHeader() {
    int64_t ms = services().clock ? services().clock->nowMs() : 0;
    std::string out = "[";
    for (int64_t part : {ms / 3600000, ms / 60000 % 60, ms / 1000 % 60}) {
        out += std::to_string(part);
        out += ':';
    }
    out += std::to_string(ms % 1000);
    out += ']';
    return out;
}

bool channelPasses(const std::string& channel) {
    return Debug::channels.empty() || channel.empty() ||
           std::find(Debug::channels.begin(), Debug::channels.end(), channel) != Debug::channels.end();
}

}  // namespace

void Debug::writeLine(const std::string& channel, const std::string& values) {
    std::string header = showTime ? timeHeader() : std::string();
    if (!channel.empty()) header += "[" + channel + "]";
    std::string line = header + values;
    if (enabledLog) log += line + "\n";
    if (debugTextField) *debugTextField += line + "\n";
    if (DEBUG && channelPasses(channel)) Log::line(line);
}

void Debug::error(const std::string& message) {
    if (errorHandler) errorHandler(message);
    if (logUrl.empty()) return;
    if (IHttp* http = services().http) {
        std::string separator = logUrl.find('?') == std::string::npos ? "?" : "&";
        http->get(logUrl + separator + "log=" + Util::encodeQueryValue(log), HttpLimits{}, [](const HttpResult&) {});
    }
    log.clear();
}

void Debug::defaultErrorHandler(const std::string& message) {
    if (!message.empty()) throw std::runtime_error(message);
}

void Debug::reset() {
    channels.clear();
    debugTextField = nullptr;
    logUrl.clear();
    DEBUG = false;
    LOCAL = false;
    log.clear();
    enabledLog = false;
    enabledBrowserConsole = false;
    showTime = false;
    errorHandler = defaultErrorHandler;
}

}  // namespace pm
