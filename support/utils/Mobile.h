#pragma once

namespace pm {

// Which phone platform the game runs on, from the device's manufacturer text.
class Mobile {
public:
    static bool isIOS();
    static bool isAndroid();
};

}  // namespace pm
