#pragma once

#include <nlohmann/json_fwd.hpp>

namespace pm {

// The persistent player facts, kept in memory and in the library's local store
// (LibConsts::SHARED_OBJECT_NAME). Every write goes to disk at once.
//
// Stored values of the wrong type are converted, never trusted as they are:
// - a flag takes true or false as stored; a number is true unless it is 0; the texts "true" and
//   "false" (any case) read as those words, "" and "0" as false, any other text as true;
// - a counter takes a number truncated towards zero and held to the int range; true and false read
//   as 1 and 0; a text that is a whole number ("7") reads as that number;
// - anything else (null, an object, a list, other text for a counter) keeps the default.
// A converted value is logged and not written back: the store changes only when the game sets it.
class MyStatistics {
public:
    // Loads every key in its fixed order; a key the store lacks is written with its default at once.
    void initialize();

    // Counter of the library; unused by this game.
    int hands() const { return hands_; }
    void setHands(int value);

    // The player rated the game or shared it.
    bool isRated() const { return isRated_; }
    void setIsRated(bool value);

    // The player accepted the rate-for-walkthrough prompt.
    bool isAlreadyClickRatePromt() const { return isAlreadyClickRatePromt_; }
    void setIsAlreadyClickRatePromt(bool value);

    // The player accepted the sequel prompt; it is not shown again.
    bool isAlreadyTrySequel() const { return isAlreadyTrySequel_; }
    void setIsAlreadyTrySequel(bool value);

    // Flag of the library; unused by this game.
    bool isGetRewardByRate() const { return isGetRewardByRate_; }
    void setIsGetRewardByRate(bool value);

    // Counter of the library; setting it also prints "set levels" and the value.
    int levels() const { return levels_; }
    void setLevels(int value);

    // Stored under "game_cur_level".
    int curLevel() const { return curLevel_; }
    void setCurLevel(int value);

    // Stored under "game_cur_hints".
    int hints() const { return hints_; }
    void setHints(int value);

    // The conversion rules above, for one stored value.
    static bool flagFrom(const nlohmann::json& stored, bool fallback);
    static int counterFrom(const nlohmann::json& stored, int fallback);

private:
    int hands_ = 1;
    bool isRated_ = false;
    bool isAlreadyClickRatePromt_ = false;
    bool isAlreadyTrySequel_ = false;
    bool isGetRewardByRate_ = false;
    int levels_ = 0;
    int curLevel_ = 0;
    int hints_ = -999;
};

}  // namespace pm
