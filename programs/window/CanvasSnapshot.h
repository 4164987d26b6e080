#pragma once

#include <string>

#include "platform/Display.h"
#include "platform/System.h"
#include "platform/common/FileAssets.h"

namespace pm {

// Draws `list` as the window draws it, offscreen in software with no display, at `width` pixels
// wide (the canvas's shape), and writes it to `file` as a PNG. False with `error` set when it
// could not be drawn or written.
bool writeCanvasPng(const DisplayList& list, const FileAssets& assets, ILogSink& log, const std::string& file,
                    int width, std::string& error);

}  // namespace pm
