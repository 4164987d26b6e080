#pragma once

#include <string_view>

namespace pm::fuzz {

// Applies `bytes` as a configuration text to a fresh record, then writes the record out as JSON
// and applies that to another fresh record. True when a refused text changed nothing and the
// round trip gave back the same record; false (or an exception) is a finding.
bool applyManifestInput(std::string_view bytes);

}  // namespace pm::fuzz
