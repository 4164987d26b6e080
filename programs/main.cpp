#include <iostream>

#include "platform/common/Options.h"
#include "programs/headless/ScriptRunner.h"
#include "programs/window/SdlMain.h"

int main(int argc, char** argv) {
    pm::Options options;
    std::string error;
    if (!pm::parseOptions(argc, argv, options, error)) {
        std::cerr << "pellimore: " << error << "\n" << pm::usageText();
        return 2;
    }
    if (options.help) {
        std::cout << pm::usageText();
        return 0;
    }
    if (options.version) {
        std::cout << "pellimore 1.0.0\n";
        return 0;
    }
    return options.headless ? pm::runHeadless(options, argv[0]) : pm::runWindow(options, argv[0]);
}
