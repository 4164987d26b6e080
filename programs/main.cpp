/*
 * Parses the command line, answers help and version requests itself, and otherwise hands the
 * options to the script runner or the window, whose return value becomes the exit status.
 */
#include <iostream>

#include "platform/common/Options.h"
#include "programs/headless/ScriptRunner.h"
#ifndef PELLIMORE_NO_WINDOW
#include "programs/window/SdlMain.h"
#endif

int main(int argc, char** argv) {
    pm::Options options;
    std::string error;
    if (!pm::parseOptions(argc, argv, options, error)) {
        std::cerr << "pellimore: " << error << "\n" << pm::usageText();
        return 2;
    }
    // Tested before version, so giving both prints only the usage; both also work in a windowless
    // build without --headless.
    if (options.help) {
        std::cout << pm::usageText();
        return 0;
    }
    if (options.version) {
        std::cout << "pellimore 1.0.0\n";
        return 0;
    }
#ifdef PELLIMORE_NO_WINDOW
    // The wasm build of the runner, for node, has no SDL and so no window.
    if (!options.headless) {
        std::cerr << "pellimore: this build has no window; run it with --headless\n";
        return 2;
    }
    return pm::runHeadless(options, argv[0]);
#else
    // runWindow may be named only in this branch, since its header is included under the same
    // condition.
    return options.headless ? pm::runHeadless(options, argv[0]) : pm::runWindow(options, argv[0]);
#endif
}
