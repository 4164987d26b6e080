#include "analytics/GameFlurry.h"

#include "utils/Log.h"

namespace pm {

// No analytics extension is connected in this build: no session starts and nothing is sent.
void GameFlurry::startSession() { Log::traced("GameFlurry", "startSession: no analytics extension"); }

}  // namespace pm
