#include <gtest/gtest.h>

#include "support/utils/ProcessState.h"
#include "support/utils/Singleton.h"

namespace pm::test {

namespace {

struct Counter : Singleton<Counter> {
    int taps = 0;
};

int settingsValue = 0;
void resetSettings() { settingsValue = 0; }
const ResetAtRestart kResetSettings{&resetSettings};

}  // namespace

// A singleton forgets itself at a restart without being named anywhere, and so does a static
// setting that registered its reset; registering again changes nothing.
TEST(ProcessState, ARestartForgetsEverySingletonAndStaticSetting) {
    Counter::getInstance().taps = 3;
    settingsValue = 7;
    ProcessState::onReset(reinterpret_cast<const void*>(&resetSettings), [] { settingsValue = -1; });
    ProcessState::resetAll();
    EXPECT_EQ(Counter::getInstance().taps, 0);
    EXPECT_EQ(settingsValue, 0);
    Counter::getInstance().taps = 1;
    ProcessState::resetAll();
    EXPECT_EQ(Counter::getInstance().taps, 0);
}

}  // namespace pm::test
