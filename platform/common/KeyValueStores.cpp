/*
 * Keeps each store as a JSON text under one key of a backend that can refuse a value when it is
 * full. Names, sizes and contents pass the same checks as in the file stores, but nothing here is
 * marked unreadable: an absent key and a bad value both load as an empty object, and a bad value
 * is first copied aside if there is room.
 */
#include "platform/common/KeyValueStores.h"

#include <nlohmann/json.hpp>

#include "platform/common/FileStores.h"
#include "platform/common/OutsideJson.h"

namespace pm {

KeyValueStores::KeyValueStores(IKeyValueBackend& backend, ILogSink& log, std::function<int64_t()> nowMs)
    : backend_(backend), log_(log), nowMs_(std::move(nowMs)) {}

void KeyValueStores::moveAside(const std::string& key, const std::string& text, const std::string& why) {
    std::string aside = key + ".corrupt-" + std::to_string(nowMs_());
    // The copy is kept before the original is removed, so a full storage loses nothing; for that
    // moment both need room.
    if (backend_.set(aside, text)) {
        backend_.remove(key);
        log_.write("Error Log:\tstore " + key + " " + why + "; moved aside to " + aside + " ");
    } else {
        // No room for a copy: the value stays where it is until a save replaces it.
        log_.write("Error Log:\tstore " + key + " " + why + "; it could not be moved aside: the storage is full ");
    }
}

nlohmann::json KeyValueStores::load(const std::string& name) {
    if (!validStoreName(name)) {
        log_.write("Error Log:\trefused store name " + name + " ");
        return nlohmann::json::object();
    }
    std::string key = keyOf(name);
    std::optional<std::string> text = backend_.get(key);
    if (!text) return nlohmann::json::object();
    // The size is checked first, so an oversized text is never parsed; a text of exactly the limit
    // passes.
    if (text->size() > kMaxStoreBytes) {
        moveAside(key, *text, "is larger than " + std::to_string(kMaxStoreBytes) + " bytes");
        return nlohmann::json::object();
    }
    OutsideJsonResult parsed = parseOutsideJson(*text);
    if (parsed.outcome == OutsideJsonOutcome::TooDeep) {
        moveAside(key, *text, "is " + parsed.why);
        return nlohmann::json::object();
    }
    if (parsed.outcome != OutsideJsonOutcome::Parsed) {
        moveAside(key, *text, "does not parse");
        return nlohmann::json::object();
    }
    if (!parsed.value.is_object()) {
        moveAside(key, *text, "is not a JSON object");
        return nlohmann::json::object();
    }
    return std::move(parsed.value);
}

bool KeyValueStores::save(const std::string& name, const nlohmann::json& data) {
    if (!validStoreName(name)) {
        log_.write("Error Log:\trefused store name " + name + " ");
        return false;
    }
    std::optional<std::string> text = storeText(name, data, log_);
    if (!text) {
        trouble_.report();
        return false;
    }
    // A refused set leaves the old value in place, so the next load still finds the previous text.
    if (!backend_.set(keyOf(name), *text)) {
        log_.write("Error Log:\tstore " + name + " not written: the storage is full ");
        trouble_.report();
        return false;
    }
    return true;
}

}  // namespace pm
