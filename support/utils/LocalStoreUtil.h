#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace pm {

// Keys of named local stores. Errors are logged, never raised.
// The local path of the platform this was written for has no meaning on ours: stores are found by
// name alone, and the argument is kept so callers read the same.
class LocalStoreUtil {
public:
    // The store's whole record (an object).
    static nlohmann::json getStoreData(const std::string& storeName, const std::string& localPath = "");
    // The value under `key`, or null when there is none.
    static nlohmann::json getProperty(const std::string& storeName, const std::string& key,
                                      const std::string& localPath = "");
    // Stores the value and writes the store to disk at once; false (logged) when the write failed,
    // the value then living in memory for the rest of the run.
    static bool setProperty(const std::string& storeName, const std::string& key, const nlohmann::json& value,
                            int64_t minDiskSpace = 0, const std::string& localPath = "");
    // Deletes the key without forcing a write.
    static void removeProperty(const std::string& storeName, const std::string& key,
                               const std::string& localPath = "");
    // Empties the store.
    static void clear(const std::string& storeName, const std::string& localPath = "");
};

}  // namespace pm
