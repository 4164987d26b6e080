#pragma once

#include "support/utils/Described.h"

namespace pm {

// The class LibConsts as the field enumeration sees it: its settings as static properties.
const ClassDescription& describeLibConsts();

// Registers the library's described classes (LibConsts, AdManifest, AdManifest_china) by name, so
// paths and lookups by string find them. Idempotent.
void describeLibraryClasses();

}  // namespace pm
