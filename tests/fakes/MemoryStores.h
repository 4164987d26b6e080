#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Stores.h"

namespace pm::test {

// Stores kept in memory; `saves` fails every write while false.
struct MemoryStores : IStores {
    std::map<std::string, nlohmann::json> files;
    bool saves = true;

    nlohmann::json load(const std::string& name) override {
        auto it = files.find(name);
        return it == files.end() ? nlohmann::json::object() : it->second;
    }
    bool save(const std::string& name, const nlohmann::json& data) override {
        if (saves) files[name] = data;
        return saves;
    }
};

}  // namespace pm::test
