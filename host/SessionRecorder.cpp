#include "host/SessionRecorder.h"

#include <algorithm>
#include <utility>

#include "game/engine/SceneDirector.h"
#include "host/AppHost.h"

namespace pm {

SessionRecorder::SessionRecorder(Sink sink) : sink_(std::move(sink)) {}

void SessionRecorder::write(const std::string& line) {
    if (!ok_) return;
    ok_ = sink_(line);
}

void SessionRecorder::header(const std::vector<std::string>& lines) {
    for (const auto& line : lines) write(line);
}

void SessionRecorder::input(Clock::Units at, const std::string& command, const std::string& about) {
    if (finished_ || command.empty()) return;
    for (const auto& line : timeLines(last_, at)) write(line);
    if (at > last_) last_ = at;
    if (!about.empty()) write("# " + about);
    write(command);
}

void SessionRecorder::restarted() {
    if (finished_) return;
    write("restart");
    last_ = 0;
}

void SessionRecorder::finish(Clock::Units at, AppHost& host) {
    if (finished_) return;
    for (const auto& line : timeLines(last_, at)) write(line);
    if (at > last_) last_ = at;
    write("# The session ended here; a replay that went another way fails one of these checks.");
    for (const auto& line : stateChecks(host)) write(line);
    finished_ = true;
}

std::vector<std::string> SessionRecorder::timeLines(Clock::Units from, Clock::Units to) {
    constexpr Clock::Units ms = Clock::kUnitsPerMs;
    constexpr Clock::Units tick = Clock::kTickUnits;
    std::vector<std::string> lines;
    if (from < 0 || to <= from) return lines;
    // The runner takes at most a day in one wait.
    constexpr Clock::Units kLongestWaitMs = 24LL * 60 * 60 * 1000;
    auto wait = [&](Clock::Units units) {
        for (Clock::Units left = units / ms; left > 0; left -= std::min(left, kLongestWaitMs)) {
            lines.push_back("wait " + std::to_string(std::min(left, kLongestWaitMs)));
        }
    };
    if ((to - from) % ms == 0) {
        wait(to - from);
        return lines;
    }
    // A tick lands on its boundary whatever the time before it, so a boundary on the target's
    // millisecond grid joins the two grids: wait to just before it, tick, wait the rest.
    Clock::Units firstBoundary = (from / tick + 1) * tick;
    for (Clock::Units b = to / tick * tick, tried = 0; b >= firstBoundary && tried < ms; b -= tick, ++tried) {
        if ((to - b) % ms != 0) continue;
        // The first boundary is the next tick itself; a later one is waited for to the last whole
        // millisecond before it. That is never on it: b lies off from's millisecond grid, or the
        // whole wait above would have been taken.
        if (b > firstBoundary) wait((b - from) / ms * ms);
        lines.push_back("tick");
        wait(to - b);
        return lines;
    }
    // Only a clock that left the grids (real time not cut to milliseconds) gets here.
    Clock::Units rounded = (to - from + ms / 2) / ms * ms;
    wait(rounded);
    return lines;
}

std::vector<std::string> SessionRecorder::stateChecks(AppHost& host) {
    SceneDirector& director = host.director();
    std::vector<std::string> lines;
    lines.push_back("expect scene " + std::to_string(director.scene()));
    VarTable& vars = director.vars();
    for (const auto& name : vars.names()) {
        double v = 0;
        bool isBool = false;
        if (!vars.read(name, v, isBool)) continue;
        // Level variables are whole numbers or booleans, which the runner reads back exactly.
        std::string value = isBool ? (v != 0 ? "true" : "false") : std::to_string(static_cast<long long>(v));
        lines.push_back("expect var " + name + " " + value);
    }
    return lines;
}

}  // namespace pm
