#pragma once

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Extensions.h"

namespace pm::test {

// One native call as the fake native side received it.
struct NativeCall {
    std::string extension;
    std::string name;
    std::vector<nlohmann::json> args;
};

// A native side that records every call, answers from a script, and sends status events when the
// test says so. Opened through FakeExtensions, it also writes to the journal all its siblings share.
class FakeExtension : public IExtension {
public:
    explicit FakeExtension(std::string id = "", std::vector<NativeCall>* journal = nullptr)
        : id_(std::move(id)), journal_(journal) {}

    nlohmann::json call(const std::string& name, const std::vector<nlohmann::json>& args) override {
        calls.push_back({id_, name, args});
        if (journal_) journal_->push_back(calls.back());
        auto scripted = script_.find(name);
        if (scripted != script_.end() && !scripted->second.empty()) {
            nlohmann::json answer = scripted->second.front();
            if (scripted->second.size() > 1) scripted->second.pop_front();
            return answer;
        }
        return otherwise_;
    }
    void setStatusListener(StatusListener listener) override { listener_ = std::move(listener); }
    void dispose() override { disposed = true; }

    // Answers `name` with these values in turn; the last one stays.
    void answer(const std::string& name, std::deque<nlohmann::json> values) { script_[name] = std::move(values); }
    // Answers every call that has no script of its own with `value` (null until set).
    void answerAll(nlohmann::json value) { otherwise_ = std::move(value); }
    // A status event from the native side.
    void send(const std::string& code, const std::string& level = "") {
        if (listener_) listener_(code, level);
    }
    bool listening() const { return static_cast<bool>(listener_); }

    // The calls to this extension, in order.
    std::vector<NativeCall> calls;
    bool disposed = false;

private:
    std::string id_;
    std::vector<NativeCall>* journal_;
    std::map<std::string, std::deque<nlohmann::json>> script_;
    nlohmann::json otherwise_;
    StatusListener listener_;
};

// Opens one FakeExtension per id, made at the first open, except the ids named missing.
class FakeExtensions : public IExtensions {
public:
    std::shared_ptr<IExtension> open(const std::string& id) override {
        if (missing.count(id)) return nullptr;
        return of(id);
    }
    // The extension of `id`, whether or not the code has opened it.
    std::shared_ptr<FakeExtension> of(const std::string& id) {
        auto& slot = byId_[id];
        if (!slot) slot = std::make_shared<FakeExtension>(id, &journal);
        return slot;
    }

    // Every call to any of these extensions, in order.
    std::vector<NativeCall> journal;
    // Ids this platform has no extension for.
    std::set<std::string> missing;

private:
    std::map<std::string, std::shared_ptr<FakeExtension>> byId_;
};

}  // namespace pm::test
