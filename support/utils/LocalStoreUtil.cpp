/*
 * Reads and edits named stores through SharedObject, looking the store up by name on each call.
 * Writes to disk are requested by setProperty and clear, while removeProperty changes the data in
 * memory. The local path and minimum disk space arguments are ignored.
 */
#include "support/utils/LocalStoreUtil.h"

#include <nlohmann/json.hpp>

#include "support/utils/Log.h"
#include "support/utils/SharedObject.h"

namespace pm {

nlohmann::json LocalStoreUtil::getStoreData(const std::string& storeName, const std::string&) {
    return SharedObject::getLocal(storeName)->data();
}

nlohmann::json LocalStoreUtil::getProperty(const std::string& storeName, const std::string& key,
                                           const std::string&) {
    const nlohmann::json& data = SharedObject::getLocal(storeName)->data();
    auto it = data.find(key);
    // The caller gets a copy, so changing it leaves the store as it was.
    return it == data.end() ? nlohmann::json() : *it;
}

bool LocalStoreUtil::setProperty(const std::string& storeName, const std::string& key,
                                 const nlohmann::json& value, int64_t, const std::string&) {
    auto store = SharedObject::getLocal(storeName);
    store->data()[key] = value;
    if (!store->flush()) {
        Log::error("IOError", "setProperty could not write", storeName);
        return false;
    }
    // A stored configuration carries network keys: long values are named by their size only.
    std::string shown = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The size is that of the JSON text, quotes included: a string of 63 plain letters dumps to 65
    // bytes and is logged as (65 bytes).
    if (shown.size() > 64) shown = std::string("(").append(std::to_string(shown.size())).append(" bytes)");
    Log::traced("setProperty", storeName, key, shown);
    return true;
}

void LocalStoreUtil::removeProperty(const std::string& storeName, const std::string& key, const std::string&) {
    SharedObject::getLocal(storeName)->data().erase(key);
}

void LocalStoreUtil::clear(const std::string& storeName, const std::string&) {
    auto store = SharedObject::getLocal(storeName);
    store->data() = nlohmann::json::object();
    store->flush();
}

}  // namespace pm
