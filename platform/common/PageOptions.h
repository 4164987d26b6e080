#pragma once

#include <string>

#include "platform/System.h"
#include "platform/common/Options.h"

namespace pm {

// The options of a browser page, from its address's query as a command line would give them:
// `lang`, `device`, `os`, `ads` and `setting=KEY=VALUE` (repeatable), percent-encoded. The maker's
// servers default to the example's static files beside the page at `base` (the page's folder,
// ending in "/"). A key the page does not know, or a value outside its choices, is logged and left out.
Options optionsFromPageQuery(const std::string& query, const std::string& base, ILogSink& log);

}  // namespace pm
