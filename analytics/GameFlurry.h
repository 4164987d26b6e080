#pragma once

namespace pm {

// The analytics session.
class GameFlurry {
public:
    static void startSession();
};

}  // namespace pm
