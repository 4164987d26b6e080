#pragma once

#include <string>

#include "support/utils/Log.h"

namespace pm {

// The advertising log form: "[" + tag + "]", a tab, then every value followed by one space.
template <class... Values>
void adLog(const std::string& tag, const Values&... values) {
    std::string out = "[" + tag + "]\t";
    ((out += Log::text(values) + " "), ...);
    Log::line(out);
}

}  // namespace pm
