#pragma once

#include <string>

namespace pm {

// The game's analytics calls with their fixed event names. Each one first runs init() once a run.
class GameFlurry {
public:
    // Initializes the facade and sets the app version, event logging and the session continuation.
    static void init();
    // Starts the session with this platform's key, then logs "Game started" with the screen size.
    static void startSession();
    // Logs "Flurry stoped", ends the session and disposes the facade.
    static void endSession();

    // One event each, named as the operation, with no parameters.
    static void logWhenClickFacebook();
    static void logWhenClickTwitter();
    static void logWhenClickWeibo();
    static void logWhenClickWeixin();
    static void logWhenClickRate();
    static void logWhenClickRateLater();
    static void logWhenClickRateCancel();
    // The event "logWhenClickInstall" with the parameter `app`.
    static void logWhenClickInstall(const std::string& app);
    // The event "logWhenClickMoreGames" with the parameter `url`.
    static void logWhenClickMoreGames(const std::string& url);

    static bool inited() { return inited_; }
    // Forgets init(), as a new process would.
    static void reset() { inited_ = false; }

private:
    static void event(const std::string& name);
    static inline bool inited_ = false;
};

}  // namespace pm
