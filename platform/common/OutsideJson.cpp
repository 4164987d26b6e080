#include "platform/common/OutsideJson.h"

namespace pm {

namespace {

// The parser's message quotes the input it last read; a refusal line keeps only the reason.
std::string withoutQuotedInput(const std::string& message) {
    auto cut = message.find("; last read:");
    return cut == std::string::npos ? message : message.substr(0, cut);
}

}  // namespace

OutsideJsonResult parseOutsideJson(std::string_view text) {
    OutsideJsonResult result;
    // The parser stops at a NUL byte as at the end of the text; whatever follows is no JSON.
    if (text.find('\0') != std::string_view::npos) {
        result.why = "the text holds a NUL byte";
        return result;
    }
    bool tooDeep = false;
    // The callback sees the number of containers already open; refusing the one that would pass the
    // limit discards it, and the parser itself keeps no recursion of its own.
    auto depthGuard = [&tooDeep](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        bool opens = event == nlohmann::json::parse_event_t::object_start ||
                     event == nlohmann::json::parse_event_t::array_start;
        if (opens && depth >= kMaxOutsideJsonDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    };
    nlohmann::json data;
    try {
        data = nlohmann::json::parse(text.begin(), text.end(), depthGuard);
    } catch (const nlohmann::json::exception& e) {
        result.why = withoutQuotedInput(e.what());
        return result;
    }
    if (tooDeep) {
        result.outcome = OutsideJsonOutcome::TooDeep;
        result.why = "nested deeper than " + std::to_string(kMaxOutsideJsonDepth) + " levels";
        return result;
    }
    result.outcome = OutsideJsonOutcome::Parsed;
    result.value = std::move(data);
    return result;
}

}  // namespace pm
