#pragma once

#include <memory>

#include "platform/Http.h"

namespace pm {

// The downloads of the build: libcurl on the desktop; the wasm build has no curl, and its headless
// runner answers every download as failed (the browser program brings its own, on fetch).
std::unique_ptr<IHttp> makeSystemHttp();

}  // namespace pm
