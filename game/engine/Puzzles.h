#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/engine/SceneDirector.h"

namespace pm {

// A family of cycling dials: each tap advances one look and wraps from the last to look 1, playing
// musa4; a family may mirror each dial's look into a level variable.
struct DialFamily {
    std::vector<std::string> dials;     // object names
    std::vector<std::string> handlers;  // tap handler per dial
    int wrap = 11;                      // the last look, or one per dial in `wraps`
    std::vector<int> wraps;
    std::vector<int*> mirrors;          // empty: no mirror variables

    int wrapOf(size_t i) const { return wraps.empty() ? wrap : wraps[i]; }
};

// The names of a numbered family: "prefix1suffix" to "prefixNsuffix".
std::vector<std::string> numberedNames(const std::string& prefix, int count, const std::string& suffix = "");

// The mirror variables of a family kept as an array of fields.
template <size_t N>
std::vector<int*> eachField(int (&fields)[N]) {
    std::vector<int*> out;
    for (int& f : fields) out.push_back(&f);
    return out;
}

// The shared puzzle mechanisms.
class Puzzles {
public:
    explicit Puzzles(SceneDirector& d) : d_(d) {}

    // Registers the tap handler of every dial of the family.
    void defineDials(const DialFamily& family);
    // Every family defined, for the content checks.
    const std::vector<DialFamily>& families() const { return families_; }
    // Arms every dial of the family (an entry step).
    void armDials(const DialFamily& family);
    void disarmDials(const DialFamily& family);
    // Shows each dial at the look its mirror variable holds (an entry step).
    void restoreDials(const DialFamily& family);
    // The dials show these looks now.
    bool dialsShow(const DialFamily& family, const std::vector<int>& looks);
    // The mirror variables hold these looks.
    static bool mirrorsHold(const DialFamily& family, const std::vector<int>& looks);

    // Starts a tick check: every tick, when `matches` holds, it stops itself and runs `onMatch`.
    void startTickCheck(const std::string& name, std::function<bool()> matches, std::function<void()> onMatch);

    // Look-only copies of a family on another scene show the looks its mirror variables hold.
    void showCopies(const std::vector<std::string>& copies, const std::vector<int*>& mirrors);

    // A clip that plays from look 2 when tapped at look 1.
    void definePlayOnce(const std::string& object, const std::string& handler);

    // A counter that advances one look per tap, silently, up to `limit`; the tap at `limit`
    // disarms it, shows look limit + 1 and runs `onComplete`; later taps do nothing.
    void defineStepCounter(const std::string& object, const std::string& handler, int limit,
                           std::function<void()> onComplete);

private:
    SceneDirector& d_;
    std::vector<DialFamily> families_;
};

}  // namespace pm
