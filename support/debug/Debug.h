#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/utils/Described.h"
#include "support/utils/Log.h"

namespace pm {

// A channelled developer log. Every output is off by default, so the shipped build writes nothing
// through it; reflection and other developer aids report here.
class Debug {
public:
    // Channels printed to the console; empty means all.
    static inline std::vector<std::string> channels;
    // On-screen text that every line is appended to, when one is set.
    static inline std::string* debugTextField = nullptr;
    // Address that receives the accumulated log when an error is reported, when one is set.
    static inline std::string logUrl;
    static inline bool DEBUG = false;
    static inline bool LOCAL = false;
    // The accumulated text, while enabledLog is on.
    static inline std::string log;
    static inline bool enabledLog = false;
    // There is no browser host in this program, so this switch has no output behind it.
    static inline bool enabledBrowserConsole = false;
    // Prefixes each line with the app clock as [h:m:s:ms].
    static inline bool showTime = false;
    // Raises std::runtime_error carrying a non-empty message; an empty one passes.
    static void defaultErrorHandler(const std::string& message);
    // Runs for every reported error; the default raises one for a non-empty message.
    static inline std::function<void(const std::string&)> errorHandler = defaultErrorHandler;

    // Writes one line on `channel` (empty: no channel) to every output that is switched on.
    template <class... Values>
    static void trace(const std::string& channel, const Values&... values) {
        std::string joined;
        bool first = true;
        ((joined += (first ? "" : ",") + Log::text(values), first = false), ...);
        writeLine(channel, joined);
    }
    // The same as trace with no channel.
    template <class... Values>
    static void traceAll(const Values&... values) { trace("", values...); }

    // Writes "[" + getObjectValues(object, names) + "]" on `channel`.
    static void traceObject(const std::string& channel, const Value& object, const std::vector<std::string>& names = {});
    // The object's class name, then for each named property (no names: each of its properties, or
    // a plain map's members) a space, the name, "=" and the value.
    static std::string getObjectValues(const Value& object, const std::vector<std::string>& names = {});
    // Reports the error "类型必须限定为[...]中的一个" when the value is present and an instance of
    // none of the types.
    static void restriction(const Value& value, const std::vector<const ClassDescription*>& types);

    // Reports an error: the error handler runs, then the accumulated log goes to logUrl and is emptied.
    static void error(const std::string& message);

    // False: this program is never loaded from a remote origin.
    static bool isNetWork() { return false; }
    // False: there is no browser host.
    static bool isBrower() { return false; }

    // Every switch off and the log empty, as at the start of a new process.
    static void reset();

private:
    static void writeLine(const std::string& channel, const std::string& values);
};

}  // namespace pm
