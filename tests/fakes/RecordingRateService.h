/*
 * Stands in for the rate service by storing arguments and counting calls, showing nothing. Each
 * create replaces the recorded texts and numbers, while launches and prompts add up.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/RateDialog.h"

namespace pm::test {

// Remembers what the game asked of the rate service; `rated` is its answer to ratedThisVersion.
struct RecordingRateService : IRateDialogService {
    // Holds id, title, message, rate, remind and cancel in that order; empty until create is
    // called.
    std::vector<std::string> created;
    std::vector<int> numbers;
    int launches = 0;
    int prompts = 0;
    bool rated = false;

    void create(const std::string& id, const std::string& title, const std::string& message, const std::string& rate,
                const std::string& remind, const std::string& cancel, int uses, int days, int remindDays) override {
        created = {id, title, message, rate, remind, cancel};
        numbers = {uses, days, remindDays};
    }
    void appLaunched() override { ++launches; }
    // Calls never change this answer; a test sets `rated` itself.
    bool ratedThisVersion() const override { return rated; }
    void showPrompt(const std::string&, const std::string&, const std::string&, const std::string&,
                    const std::string&) override {
        ++prompts;
    }
    void setReviewAddress(const std::string&) override {}
};

}  // namespace pm::test
