#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "platform/Stores.h"
#include "platform/System.h"

namespace pm {

// Where KeyValueStores keeps its texts: a browser's localStorage, or memory in tests. Every call is
// synchronous, as saving is by contract.
class IKeyValueBackend {
public:
    virtual ~IKeyValueBackend() = default;
    virtual std::optional<std::string> get(const std::string& key) = 0;
    // False when the value could not be kept (the quota is full); the old value then stays.
    virtual bool set(const std::string& key, const std::string& value) = 0;
    virtual void remove(const std::string& key) = 0;
};

// The named stores as one key each, `<name>.json`, holding the store's JSON text: the same rules as the
// files of the desktop. A value that does not parse, is nested too deep, is not an object or is larger
// than the store limit is moved aside under `<name>.json.corrupt-<time>` (logged, never deleted) and
// the store starts empty; a write that fails keeps the old value, logs and reports the trouble once.
class KeyValueStores : public IStores {
public:
    // `nowMs` stamps the keys of values moved aside.
    KeyValueStores(IKeyValueBackend& backend, ILogSink& log, std::function<int64_t()> nowMs);

    nlohmann::json load(const std::string& name) override;
    bool save(const std::string& name, const nlohmann::json& data) override;
    void setTroubleListener(std::function<void()> listener) override { trouble_.listen(std::move(listener)); }

    // Trouble seen outside the stores (the browser will not keep them past this visit) is told as
    // a failed write is.
    void reportTrouble() { trouble_.report(); }

    static std::string keyOf(const std::string& name) { return name + ".json"; }

private:
    void moveAside(const std::string& key, const std::string& text, const std::string& why);

    IKeyValueBackend& backend_;
    ILogSink& log_;
    std::function<int64_t()> nowMs_;
    StoreTrouble trouble_;
};

}  // namespace pm
