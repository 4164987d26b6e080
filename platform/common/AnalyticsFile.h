#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Extensions.h"
#include "platform/System.h"

namespace pm {

// The desktop's analytics extension: every event is appended, with its parameters and the time, as
// one JSON line to a file in the data folder (the queue a real service would upload). It answers the
// analytics interface's operations by name; the API key given to startSession is never written.
class AnalyticsFile : public IExtension {
public:
    AnalyticsFile(std::filesystem::path file, Clock& clock, ILogSink& log);

    nlohmann::json call(const std::string& name, const std::vector<nlohmann::json>& args) override;
    void setStatusListener(StatusListener listener) override;
    void dispose() override;

    const std::filesystem::path& file() const { return file_; }

private:
    // Appends one line, stamped with the app clock; never through a link or to anything but a plain file.
    void append(nlohmann::json line);
    // Keeps a setting and writes the whole settings line when it changed.
    void setting(const std::string& name, const nlohmann::json& value);
    nlohmann::json readOrWrite(const std::string& name, const std::vector<nlohmann::json>& args);
    void event(const std::string& name, nlohmann::json parameters, const char* timed);

    std::filesystem::path file_;
    nlohmann::json settings_ = nlohmann::json::object();
    Clock& clock_;
    ILogSink& log_;
    bool disposed_ = false;
    // The refusal of a link is logged once, not for every event.
    bool refusedLink_ = false;
};

}  // namespace pm
