#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace pm {

// One named local store held in memory, written to disk on `flush`. Opening the same name again
// gives the same object, so every reader sees every write of this run even when disk writes fail.
class SharedObject {
public:
    static std::shared_ptr<SharedObject> getLocal(const std::string& name);
    // Forgets every opened store, as a new process would.
    static void resetAll();

    const std::string& name() const { return name_; }
    nlohmann::json& data() { return *data_; }
    // Writes the whole store now; false (already logged) when the platform could not.
    bool flush();
    // Reads the store again from the platform, replacing what this run holds of it.
    void reload();

    explicit SharedObject(std::string name);
    ~SharedObject();

private:
    std::string name_;
    // Held apart so that the many readers of this header need not parse the JSON library.
    std::unique_ptr<nlohmann::json> data_;
};

}  // namespace pm
