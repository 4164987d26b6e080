#pragma once

#include <memory>
#include <string>

#include "utils/Dispatcher.h"

namespace pm {

// Share, rate, sequel and store-page flows.
class ShareUtil {
public:
    static ShareUtil& getInstance();
    static void resetInstance();

    // Subscribes the boast share to "yesShare" on the shared dispatcher.
    void init();
    void MOREGAMES();
    void gotoMarket(const std::string& id = "");
    void rate();
    bool trySequel();
    void share_1();

private:
    bool subscribed_ = false;
    void unavailable(const char* flow);
};

}  // namespace pm
