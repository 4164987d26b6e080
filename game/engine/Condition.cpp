/*
 * Turns condition text into a list of comparisons and compares single values. parse() splits the
 * text at white space and reads it in groups, filling `out` with the terms and with whether any
 * one or all of them must hold. Looking up the values is left to the caller, which passes them to
 * compare().
 */
#include "game/engine/Condition.h"

#include <map>
#include <sstream>

#include "platform/common/NumberText.h"

namespace pm {

namespace {

bool parseOp(const std::string& s, Condition::Op& out) {
    static const std::map<std::string, Condition::Op> ops = {
        {"==", Condition::Op::Eq}, {"!=", Condition::Op::Ne}, {">=", Condition::Op::Ge},
        {"<=", Condition::Op::Le}, {">", Condition::Op::Gt},  {"<", Condition::Op::Lt},
    };
    auto it = ops.find(s);
    if (it == ops.end()) return false;
    out = it->second;
    return true;
}

}  // namespace

// Equality is exact, with no tolerance for rounding.
bool Condition::compare(double left, Op op, double right) {
    switch (op) {
        case Op::Eq: return left == right;
        case Op::Ne: return left != right;
        case Op::Ge: return left >= right;
        case Op::Le: return left <= right;
        case Op::Gt: return left > right;
        case Op::Lt: return left < right;
    }
    return false;
}

// On failure `out` may already hold the terms read so far, so it is usable only when the result is
// true.
bool Condition::parse(const std::string& text, Condition& out, std::string& error) {
    out = {};
    std::istringstream in(text);
    std::vector<std::string> words;
    // Names, operators and numbers need spaces between them: "a==1" is a single word and is
    // refused.
    for (std::string w; in >> w;) words.push_back(w);
    if (words.empty()) {
        error = "is empty";
        return false;
    }
    // NAME OP NUMBER, then a joiner before each further comparison.
    bool sawAnd = false;
    bool sawOr = false;
    // Each group is three words plus a joiner. "a == 1 && b > 2" has 7 words: i = 0 reads words 0
    // to 2 and joiner 3, then i = 4 reads 4 to 6 and stops as 4 + 3 is 7. A trailing joiner fails
    // the length test on the next round.
    for (size_t i = 0;; i += 4) {
        if (i + 3 > words.size()) {
            error = "\"" + text + "\" needs NAME OP NUMBER";
            return false;
        }
        Comparison c;
        const std::string& name = words[i];
        if (name == "scene") {
            c.subject = Comparison::Subject::Scene;
        } else if (name.rfind("look:", 0) == 0 && name.size() > 5) {
            c.subject = Comparison::Subject::Look;
            c.name = name.substr(5);
        } else if (name.rfind("shown:", 0) == 0 && name.size() > 6) {
            c.subject = Comparison::Subject::Shown;
            c.name = name.substr(6);
        } else {
            c.name = name;
        }
        if (!parseOp(words[i + 1], c.op)) {
            error = "\"" + text + "\" has no comparison " + words[i + 1];
            return false;
        }
        if (!parseFiniteNumber(words[i + 2], c.value)) {
            error = "\"" + text + "\" compares with " + words[i + 2] + ", which is no number";
            return false;
        }
        out.terms.push_back(c);
        if (i + 3 == words.size()) break;
        const std::string& joiner = words[i + 3];
        if (joiner == "&&") sawAnd = true;
        else if (joiner == "||") sawOr = true;
        else {
            error = "\"" + text + "\" joins with " + joiner + " instead of && or ||";
            return false;
        }
    }
    // There is one `any` flag for the whole condition and no precedence, so a mixture could not be
    // represented.
    if (sawAnd && sawOr) {
        error = "\"" + text + "\" mixes && and ||";
        return false;
    }
    // A single comparison has no joiner and leaves this false.
    out.any = sawOr;
    return true;
}

}  // namespace pm
