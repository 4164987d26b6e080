#pragma once

#include <span>
#include <string>
#include <string_view>

#include "support/utils/ReflectUtil.h"

namespace pm {

class AdManifest;

// The record's field table, in declaration order; found by ReflectUtil through argument lookup.
std::span<const FieldInfo<AdManifest>> fieldsOf(const AdManifest& record);

// The record's class description for enumeration by name (read from the field table above; each
// per-network field carries the tag Network with its network's name). AdManifest_china adds nothing.
const ClassDescription& describeAdManifest();
const ClassDescription& describeAdManifest_china();

// How applying a configuration text went.
enum class ApplyOutcome {
    Applied,   // the text was a JSON object; its known members were assigned
    Malformed  // not JSON, not an object, nested too deep or holding a NUL byte: nothing changed
};

struct ApplyResult {
    ApplyOutcome outcome = ApplyOutcome::Malformed;
    std::string message;  // why it was not applied; never quotes the text itself
};

// Parses `text` as the configuration JSON, with the depth limit of every outside text, and assigns every member that names a field, converted
// to the field's type; unknown members are ignored and unnamed fields keep their values.
ApplyResult applyConfigurationText(AdManifest& record, std::string_view text);

}  // namespace pm
