#pragma once

#include <string>
#include <vector>

namespace pm {

// A condition over the level state: comparisons joined all by "&&" or all by "||".
struct Condition {
    enum class Op { Eq, Ne, Ge, Le, Gt, Lt };
    struct Comparison {
        // Shown: 1 while the object is visible on the canvas, 0 otherwise (a slot moved out of
        // sight, an object hidden); it tells apart states that only move a slot, like a full bucket.
        enum class Subject { Variable, Look, Scene, Shown };
        Subject subject = Subject::Variable;
        std::string name;  // the variable, or the object of a look or of shown
        Op op = Op::Eq;
        double value = 0;
    };
    std::vector<Comparison> terms;  // empty: always holds
    bool any = false;               // joined by "||"

    // Parses `text`; false with `error` set when it is not in the form above.
    static bool parse(const std::string& text, Condition& out, std::string& error);
    static bool compare(double left, Op op, double right);
};

}  // namespace pm
