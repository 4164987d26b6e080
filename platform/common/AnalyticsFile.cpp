#include "platform/common/AnalyticsFile.h"

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace pm {

namespace {

constexpr const char* kAgentVersion = "desktop-file 1";
// The queue's size: one file of at most this and the one before it, as an uploading service would
// drop what it sent.
constexpr uint64_t kMaxQueueBytes = 512u << 10;

std::string dumped(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A text argument, or "" when it is missing or not a text.
std::string textAt(const std::vector<nlohmann::json>& args, size_t i) {
    return i < args.size() && args[i].is_string() ? args[i].get<std::string>() : "";
}

// The parameters of an event: an object as given, anything else as none.
nlohmann::json parametersAt(const std::vector<nlohmann::json>& args, size_t i) {
    return i < args.size() && args[i].is_object() ? args[i] : nlohmann::json::object();
}

}  // namespace

AnalyticsFile::AnalyticsFile(std::filesystem::path file, Clock& clock, ILogSink& log)
    : file_(std::move(file)), clock_(clock), log_(log) {}

void AnalyticsFile::setStatusListener(StatusListener) {}

void AnalyticsFile::dispose() { disposed_ = true; }

void AnalyticsFile::append(nlohmann::json line) {
    nlohmann::json stamped = {{"time_ms", clock_.nowMs()}};
    stamped.update(line);
    std::string text = dumped(stamped) + '\n';
    // A link planted under the name would have its target written; a FIFO would block the open.
    int fd = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0 && errno == ELOOP) {
        if (!refusedLink_) log_.write("Error Log:\tAnalyticsFile refuses to append through the link " + file_.string() + " ");
        refusedLink_ = true;
        return;
    }
    struct stat info {};
    bool ok = fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    // A full queue starts afresh, its older half kept beside it: the file never grows past the cap.
    if (ok && static_cast<uint64_t>(info.st_size) + text.size() > kMaxQueueBytes) {
        ::close(fd);
        std::filesystem::path older = file_;
        older += ".1";
        ok = ::rename(file_.c_str(), older.c_str()) == 0;
        fd = ok ? ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644) : -1;
        ok = fd >= 0;
    }
    for (size_t done = 0; ok && done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    if (fd >= 0) ::close(fd);
    // The queue is a convenience of the desktop: a failed write is reported and the game goes on.
    if (!ok) log_.write("Error Log:\tAnalyticsFile could not write " + file_.string() + " ");
}

void AnalyticsFile::setting(const std::string& name, const nlohmann::json& value) {
    auto it = settings_.find(name);
    if (it != settings_.end() && *it == value) return;
    settings_[name] = value;
    append({{"event", "settings"}, {"settings", settings_}});
}

nlohmann::json AnalyticsFile::readOrWrite(const std::string& name, const std::vector<nlohmann::json>& args) {
    if (!args.empty()) {
        setting(name, args[0]);
        return nullptr;
    }
    auto it = settings_.find(name);
    return it == settings_.end() ? nlohmann::json() : *it;
}

void AnalyticsFile::event(const std::string& name, nlohmann::json parameters, const char* timed) {
    // The service records nothing while event logging is switched off.
    auto enabled = settings_.find("eventLoggingEnabled");
    if (enabled != settings_.end() && *enabled == false) return;
    nlohmann::json line = {{"event", name}, {"parameters", std::move(parameters)}};
    if (timed) line["timed"] = timed;
    append(std::move(line));
}

nlohmann::json AnalyticsFile::call(const std::string& name, const std::vector<nlohmann::json>& args) {
    if (disposed_) return nullptr;
    if (name == "isSupported") return true;
    if (name == "flurryAgentVersion") return kAgentVersion;
    if (name == "sessionContinueSeconds" || name == "secureTransportEnabled" || name == "eventLoggingEnabled") {
        return readOrWrite(name, args);
    }
    // The key names the app to the service; here nothing is uploaded, so it is dropped unread.
    if (name == "startSession") {
        append({{"event", "session start"}});
    } else if (name == "endSession") {
        append({{"event", "session end"}});
    } else if (name == "logEvent") {
        event(textAt(args, 0), parametersAt(args, 1), nullptr);
    } else if (name == "startTimedEvent") {
        event(textAt(args, 0), parametersAt(args, 1), "start");
    } else if (name == "endTimedEvent") {
        event(textAt(args, 0), parametersAt(args, 1), "end");
    } else if (name == "logError") {
        event("error", {{"id", textAt(args, 0)}, {"message", textAt(args, 1)}}, nullptr);
    } else if (name == "setAppVersion") {
        setting("appVersion", textAt(args, 0));
    } else if (name == "setUserId") {
        setting("userId", textAt(args, 0));
    } else if (name == "setUserAge") {
        setting("userAge", !args.empty() && args[0].is_number() ? args[0] : nlohmann::json());
    } else if (name == "setUserGender") {
        setting("userGender", textAt(args, 0));
    } else if (name == "setLocation") {
        setting("location", nlohmann::json(args));
    } else {
        log_.write("Error Log:\tAnalyticsFile unknown operation " + name + " ");
    }
    return nullptr;
}

}  // namespace pm
