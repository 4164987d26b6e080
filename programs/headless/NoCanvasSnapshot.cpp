#include "programs/window/CanvasSnapshot.h"

namespace pm {

// The wasm build has no SDL, so no window drawing code to draw a snapshot with: the runner's
// snapshot command fails with this reason instead.
bool writeCanvasPng(const DisplayList&, const FileAssets&, ILogSink&, const std::string&, int, std::string& error) {
    error = "no snapshot in the wasm build, which has no window drawing code";
    return false;
}

}  // namespace pm
