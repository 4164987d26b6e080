#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Clock.h"

namespace pm {

class AppHost;

// Writes a session as a game script that replays it: every input as the runner command that gives
// it again, with the app clock's time between inputs as `tick` and `wait` lines, so that the replay
// gives each input on the same clock unit as the session did.
class SessionRecorder {
public:
    // Writes one line (without its newline); false when it could not be written.
    using Sink = std::function<bool(const std::string& line)>;

    explicit SessionRecorder(Sink sink);

    // Lines before the first input: comments and `#!` lines of the run's options and stores.
    void header(const std::vector<std::string>& lines);
    // One input at app time `at`: the time since the input before, then `command`, with `about`
    // as a comment above it when it says something.
    void input(Clock::Units at, const std::string& command, const std::string& about = "");
    // The app started again with its clock at 0 (the runner's `restart`), which is written as such.
    void restarted();
    // The session ends at app time `at` in the state `host` shows: the time up to there and the
    // checks that the replay ends in the same scene and level state.
    void finish(Clock::Units at, AppHost& host);
    // False once a line could not be written; the rest of the session is then not recorded.
    bool ok() const { return ok_; }

    // The script lines that move the app clock from `from` to exactly `to` (both in units, from <= to),
    // given that every tick up to `from` has run. Whole milliseconds are a `wait`; a time off the
    // millisecond grid is reached through a tick boundary first. Rounded to the nearest millisecond
    // only when no boundary lies on the way.
    static std::vector<std::string> timeLines(Clock::Units from, Clock::Units to);
    // The checks of the scene and of every level variable that `host` shows now.
    static std::vector<std::string> stateChecks(AppHost& host);

private:
    void write(const std::string& line);

    Sink sink_;
    Clock::Units last_ = 0;
    bool ok_ = true;
    bool finished_ = false;
};

}  // namespace pm
