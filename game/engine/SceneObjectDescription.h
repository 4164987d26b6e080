#pragma once

#include "support/utils/Described.h"

namespace pm {

// A placed object as the field enumeration sees it: name, look, position, visibility and the rest
// as properties, its children by index.
const ClassDescription& describeSceneObject();
const ClassDescription& describeSceneDirector();

// Registers the game's described classes by name. Idempotent.
void describeGameClasses();

}  // namespace pm
