/*
 * Turns taps into look changes by registering handlers with the SceneDirector, which finds objects
 * by name when a handler runs. A family is defined before it is armed, because arming an
 * unregistered handler only logs an error. Scene objects are rebuilt on each entry, so mirrors
 * carry dial positions between visits and restoreDials puts them back.
 */
#include "game/engine/Puzzles.h"

namespace pm {

std::vector<std::string> numberedNames(const std::string& prefix, int count, const std::string& suffix) {
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i) out.push_back(prefix + std::to_string(i) + suffix);
    return out;
}

void Puzzles::defineDials(const DialFamily& family) {
    families_.push_back(family);
    for (size_t i = 0; i < family.dials.size(); ++i) {
        std::string dial = family.dials[i];
        int wrap = family.wrapOf(i);
        int* mirror = family.mirrors.empty() ? nullptr : family.mirrors[i];
        d_.handler(family.handlers[i], [this, dial, wrap, mirror] {
            // With wrap 11, look 10 steps to 11 and the next tap returns to 1.
            if (d_.look(dial) == wrap) {
                d_.showLook(dial, 1);
                if (mirror) *mirror = 1;
            } else {
                d_.nextLook(dial);
                // The mirror is counted separately, not copied from the look, so both must start
                // equal.
                if (mirror) *mirror += 1;
            }
            d_.play(Sound::musa4);
        });
    }
}

void Puzzles::armDials(const DialFamily& family) {
    for (size_t i = 0; i < family.dials.size(); ++i) d_.arm(family.dials[i], family.handlers[i]);
}

void Puzzles::disarmDials(const DialFamily& family) {
    for (size_t i = 0; i < family.dials.size(); ++i) d_.disarm(family.dials[i], family.handlers[i]);
}

void Puzzles::restoreDials(const DialFamily& family) {
    for (size_t i = 0; i < family.dials.size() && i < family.mirrors.size(); ++i) {
        d_.showLook(family.dials[i], *family.mirrors[i]);
    }
}

bool Puzzles::dialsShow(const DialFamily& family, const std::vector<int>& looks) {
    for (size_t i = 0; i < family.dials.size(); ++i) {
        // A dial absent from the current scene reads as look 0; mirrorsHold works from any scene.
        if (d_.look(family.dials[i]) != looks[i]) return false;
    }
    return true;
}

bool Puzzles::mirrorsHold(const DialFamily& family, const std::vector<int>& looks) {
    for (size_t i = 0; i < family.mirrors.size(); ++i) {
        if (*family.mirrors[i] != looks[i]) return false;
    }
    // Without mirrors nothing was compared, so the answer is false.
    return !family.mirrors.empty();
}

void Puzzles::startTickCheck(const std::string& name, std::function<bool()> matches, std::function<void()> onMatch) {
    d_.startTick(name, [this, name, matches, onMatch] {
        if (!matches()) return;
        // Stopping first lets onMatch start a check of the same name, since startTick ignores a
        // name already running.
        d_.stopTick(name);
        onMatch();
    });
}

void Puzzles::showCopies(const std::vector<std::string>& copies, const std::vector<int*>& mirrors) {
    for (size_t i = 0; i < copies.size() && i < mirrors.size(); ++i) d_.showLook(copies[i], *mirrors[i]);
}

void Puzzles::defineStepCounter(const std::string& object, const std::string& handler, int limit,
                                std::function<void()> onComplete) {
    d_.handler(handler, [this, object, handler, limit, onComplete] {
        int look = d_.look(object);
        // With limit 3, taps at looks 1 and 2 advance, the tap at 3 shows 4 and completes.
        if (look < limit) {
            d_.nextLook(object);
        } else if (look == limit) {
            d_.disarm(object, handler);
            d_.showLook(object, limit + 1);
            if (onComplete) onComplete();
        }
    });
}

void Puzzles::definePlayOnce(const std::string& object, const std::string& handler) {
    d_.handler(handler, [this, object] {
        // Once past look 1 the clip ignores taps, so it cannot be restarted midway.
        if (d_.look(object) == 1) d_.playFrom(object, 2);
    });
}

}  // namespace pm
