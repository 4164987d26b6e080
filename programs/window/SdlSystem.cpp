/*
 * Serves the game's system calls on a desktop through SDL, opening a URL only when desktopUrlFor
 * allows it and reporting failures to the log sink.
 */
#include "programs/window/SdlSystem.h"

#include <SDL.h>

#include "platform/common/UrlPolicy.h"

namespace pm {

void SdlSystem::setKeepAwake(bool awake) {
    if (awake) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

bool SdlSystem::openUrl(const std::string& url) {
    UrlDecision decision = desktopUrlFor(url);
    if (!decision.allowed) {
        log_.write("Error Log:\trefused to open " + url + ": " + decision.reason + " ");
        return false;
    }
    // Opens the address from the decision, not the caller's text; SDL returns 0 on success.
    if (SDL_OpenURL(decision.url.c_str()) != 0) {
        log_.write("Error Log:\tcould not open " + decision.url + ": " + SDL_GetError() + " ");
        return false;
    }
    return true;
}

void SdlSystem::setClipboard(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        log_.write(std::string("Error Log:\tclipboard not set: ") + SDL_GetError() + " ");
    }
}

}  // namespace pm
