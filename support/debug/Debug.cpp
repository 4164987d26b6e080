/*
 * Builds log lines and passes each one to up to three outputs: the accumulated text, an on-screen
 * text and the console, each behind its own switch. The object dumps take names and values through
 * ReflectUtil and leave by the same trace path, while a failed type check ends in error(). The
 * state is static and shared by all callers, and reset() puts it back to its defaults.
 */
#include "support/debug/Debug.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Services.h"
#include "support/utils/ProcessState.h"
#include "support/utils/ReflectUtil.h"
#include "support/utils/Util.h"

namespace pm {

namespace {

const ResetAtRestart kReset{&Debug::reset};

// The app clock keeps lines of a headless run comparable from one run to the next.
std::string timeHeader() {
    // Parts are not padded: 3723004 ms gives [1:2:3:4]. Without a clock the header reads
    // [0:0:0:0].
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
    // A line without a channel passes whatever the filter holds. With channels {"net"}, a line on
    // "ui" is kept off the console but still reaches the log and the text field.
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
    // Without an address the log is kept and goes on growing.
    if (logUrl.empty()) return;
    if (IHttp* http = services().http) {
        // The log must join a query the address may already have: one ending in "?v=1" continues
        // with "&log=", a bare one with "?log=".
        std::string separator = logUrl.find('?') == std::string::npos ? "?" : "&";
        http->get(logUrl + separator + "log=" + Util::encodeQueryValue(log), HttpLimits{}, [](const HttpResult&) {});
    }
    log.clear();
}

namespace {

std::string valueText(const Value& v) {
    if (isNothing(v)) return "undefined";
    if (const auto* d = std::get_if<Described>(&v)) {
        if (!d->cls) return "null";
        return d->isClass() ? "[class " + d->cls->localName() + "]" : "[object " + d->cls->localName() + "]";
    }
    const auto& plain = std::get<nlohmann::ordered_json>(v);
    // A text is written without quotes; other JSON is dumped on one line, with invalid UTF-8
    // replaced because the default dump would throw on it.
    return plain.is_string() ? plain.get<std::string>() : plain.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

void Debug::traceObject(const std::string& channel, const Value& object, const std::vector<std::string>& names) {
    // Appended rather than `"[" + text + "]"`: GCC 12 warns falsely (-Wrestrict) on that form when optimising.
    std::string line = "[";
    line += getObjectValues(object, names);
    line += ']';
    trace(channel, line);
}

std::string Debug::getObjectValues(const Value& object, const std::vector<std::string>& names) {
    const ClassDescription* cls = ReflectUtil::getClass(object);
    std::string out = cls ? cls->localName() : "null";
    std::vector<std::string> listed = names;
    // Names from the caller are used as given and in their order. Otherwise a plain map
    // {"a":1,"b":"x"} adds " a=1 b=x" after the class name.
    if (listed.empty()) {
        if (const auto* d = std::get_if<Described>(&object); d && d->cls) {
            for (const auto& name : ReflectUtil::getPropertyTypeList(*d)) listed.push_back(name.get<std::string>());
        } else if (const auto* plain = std::get_if<nlohmann::ordered_json>(&object); plain && plain->is_object()) {
            for (const auto& [name, value] : plain->items()) listed.push_back(name);
        }
    }
    for (const std::string& name : listed) out += " " + name + "=" + valueText(ReflectUtil::getValue(object, name));
    return out;
}

void Debug::restriction(const Value& value, const std::vector<const ClassDescription*>& types) {
    const auto* plain = std::get_if<nlohmann::ordered_json>(&value);
    if (isNothing(value) || (plain && plain->is_null())) return;
    std::string joined;
    for (const ClassDescription* type : types) {
        // One match is enough. A null type matches nothing and shows as "null" in the message, and
        // an empty list rejects any value that is present.
        if (type && isInstanceOf(value, *type)) return;
        if (!joined.empty()) joined += ",";
        joined += type ? type->localName() : "null";
    }
    error("类型必须限定为[" + joined + "]中的一个");
}

void Debug::defaultErrorHandler(const std::string& message) {
    if (!message.empty()) throw std::runtime_error(message);
}

void Debug::reset() {
    channels.clear();
    // Only the pointer is dropped; the text it pointed to keeps its content.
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
