#pragma once

#include <string>

namespace pm {

// Store ids of this app and the addresses built from them.
class GameURLs {
public:
    static inline std::string PLAY_APP_ID;
};

}  // namespace pm
