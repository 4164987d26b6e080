#pragma once

namespace pm {

// Prepares the platform's rate prompt and tells it of each launch.
class RateUtil {
public:
    static void init();
    static void onAppActivate();
};

}  // namespace pm
