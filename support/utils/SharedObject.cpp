/*
 * Hands out one shared JSON object per store name, loaded from the platform at first opening and
 * saved only on flush.
 */
#include "support/utils/SharedObject.h"

#include <map>
#include <nlohmann/json.hpp>

#include "platform/Services.h"
#include "support/utils/ProcessState.h"

namespace pm {

namespace {

const ResetAtRestart kReset{&SharedObject::resetAll};

std::map<std::string, std::shared_ptr<SharedObject>>& opened() {
    static std::map<std::string, std::shared_ptr<SharedObject>> stores;
    return stores;
}
}  // namespace

SharedObject::SharedObject(std::string name)
    : name_(std::move(name)), data_(std::make_unique<nlohmann::json>(services().stores->load(name_))) {
    // A stored list, number or null becomes an empty object, so members can be set by name.
    if (!data_->is_object()) *data_ = nlohmann::json::object();
}

// The JSON type is complete here, as unique_ptr needs to delete it.
SharedObject::~SharedObject() = default;

std::shared_ptr<SharedObject> SharedObject::getLocal(const std::string& name) {
    auto& stores = opened();
    auto it = stores.find(name);
    if (it != stores.end()) return it->second;
    auto store = std::make_shared<SharedObject>(name);
    stores.emplace(name, store);
    return store;
}

// A caller still holding a pointer keeps the old object, while the next getLocal loads a separate
// one.
void SharedObject::resetAll() { opened().clear(); }

bool SharedObject::flush() { return services().stores->save(name_, *data_); }

void SharedObject::reload() { *data_ = services().stores->load(name_); }

}  // namespace pm
