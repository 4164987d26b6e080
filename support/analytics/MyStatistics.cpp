/*
 * Loads the player's flags and counters from one JSON object in the local store into members, and
 * writes each change back under its own key. A table pairs every key with a member pointer, so a
 * single loop in initialize() serves both field types and picks the conversion by the member's
 * type. Until initialize() has run, the getters return the header's defaults or whatever a setter
 * put there.
 */
#include "support/analytics/MyStatistics.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "platform/common/StoredNumber.h"
#include "support/model/LibConsts.h"
#include "support/utils/LocalStoreUtil.h"
#include "support/utils/Log.h"

namespace pm {

namespace {

// Each key with its field, in the order initialize() reads them.
struct Field {
    const char* key;
    std::variant<bool MyStatistics::*, int MyStatistics::*> member;
};

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for a non-ASCII byte.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

void store(const char* key, const nlohmann::json& value) {
    LocalStoreUtil::setProperty(LibConsts::SHARED_OBJECT_NAME, key, value);
}

}  // namespace

bool MyStatistics::flagFrom(const nlohmann::json& stored, bool fallback) {
    if (stored.is_boolean()) return stored.get<bool>();
    // Compared as double, so a fraction counts: 0.4 is true, where a cast to int would give 0 and
    // false.
    if (stored.is_number()) return stored.get<double>() != 0;
    if (stored.is_string()) {
        std::string text = lower(stored.get<std::string>());
        if (text == "true") return true;
        // The match is on the whole text: "0.0" or "false " with a trailing blank reads as true.
        return !(text.empty() || text == "false" || text == "0");
    }
    return fallback;
}

int MyStatistics::counterFrom(const nlohmann::json& stored, int fallback) { return storedCount(stored, fallback); }

void MyStatistics::initialize() {
    static const Field fields[] = {
        {"hands", &MyStatistics::hands_},
        {"isRated", &MyStatistics::isRated_},
        {"isAlreadyClickRatePromt", &MyStatistics::isAlreadyClickRatePromt_},
        {"isAlreadyTrySequel", &MyStatistics::isAlreadyTrySequel_},
        {"isGetRewardByRate", &MyStatistics::isGetRewardByRate_},
        {"levels", &MyStatistics::levels_},
        {"game_cur_level", &MyStatistics::curLevel_},
        {"game_cur_hints", &MyStatistics::hints_},
    };
    nlohmann::json data = LocalStoreUtil::getStoreData(LibConsts::SHARED_OBJECT_NAME);
    // Anything but an object counts as an empty store, so the loop writes every key with its
    // default.
    if (!data.is_object()) data = nlohmann::json::object();
    for (const Field& field : fields) {
        auto it = data.find(field.key);
        std::visit(
            [&](auto member) {
                // Still holds the member's value from before the load, which serves both as the
                // value for a missing key and as the conversion's fallback.
                auto& value = this->*member;
                using T = std::remove_reference_t<decltype(value)>;
                if (it == data.end()) {
                    store(field.key, value);
                    return;
                }
                // Decides only whether to log. A counter stored as 7.0 is a number but not an
                // integer, so it loads as 7 and is logged.
                bool expected = std::is_same_v<T, bool> ? it->is_boolean() : it->is_number_integer();
                if constexpr (std::is_same_v<T, bool>) {
                    value = flagFrom(*it, value);
                } else {
                    value = counterFrom(*it, value);
                }
                if (!expected) {
                    // The replace handler keeps dump() from throwing on stored text that is not
                    // valid UTF-8, which would break off the load.
                    Log::error("MyStatistics", field.key, "stored value converted:",
                               it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "->", value);
                }
            },
            field.member);
    }
}

// Like the other setters, writes its key even when the value is unchanged.
void MyStatistics::setHands(int value) {
    hands_ = value;
    store("hands", value);
}

void MyStatistics::setIsRated(bool value) {
    isRated_ = value;
    store("isRated", value);
}

void MyStatistics::setIsAlreadyClickRatePromt(bool value) {
    isAlreadyClickRatePromt_ = value;
    store("isAlreadyClickRatePromt", value);
}

void MyStatistics::setIsAlreadyTrySequel(bool value) {
    isAlreadyTrySequel_ = value;
    store("isAlreadyTrySequel", value);
}

void MyStatistics::setIsGetRewardByRate(bool value) {
    isGetRewardByRate_ = value;
    store("isGetRewardByRate", value);
}

void MyStatistics::setLevels(int value) {
    Log::traced("set levels", value);
    levels_ = value;
    store("levels", value);
}

// The key here must match the one in initialize()'s table, or the next load would miss the value.
void MyStatistics::setCurLevel(int value) {
    curLevel_ = value;
    store("game_cur_level", value);
}

void MyStatistics::setHints(int value) {
    hints_ = value;
    store("game_cur_hints", value);
}

}  // namespace pm
