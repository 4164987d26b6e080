#pragma once

#include <string>

namespace pm {

// Prepares the platform's rate-the-app service with localized texts and reports one launch a run;
// the service itself counts launches and decides when to ask.
class RateUtil {
public:
    // Chooses the texts and creates the service with (APPLE_APP_ID, texts, 5, 0, 0); a new run's
    // start, so the per-run flags start again.
    static void init();
    // Reports a launch the first time in a run; later activations do nothing.
    static void onAppActivate();
    // Asks now, once a run, unless the current version was rated; true when asked.
    static bool show();

    static inline std::string messageTitle;
    static inline std::string message;
    static inline std::string rateButtonLabel;
    static inline std::string remindButtonLabel;
    static inline std::string cancelButtonLabel;
    static inline bool isAlreadyShow = false;
    static inline bool isAlreadyOnLaunch = false;
};

}  // namespace pm
