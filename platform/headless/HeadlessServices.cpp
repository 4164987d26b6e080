#include "platform/headless/HeadlessServices.h"

#include "platform/common/UrlPolicy.h"

namespace pm {

// The first byte of a UTF-8 character gives its length. Characters of three or four bytes count a
// full font size, shorter ones 0.55 of it: at size 20, one ASCII letter and one three-byte
// character measure 11 + 20 = 31.
float HeadlessDisplay::measureText(const std::string& text, float fontSize) {
    float width = 0;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
        width += n >= 3 ? fontSize : fontSize * 0.55f;
        i += n;
    }
    return width;
}

bool HeadlessAudio::load(const std::string&, const std::string& path) {
    // A missing sound file is a fault here too, though nothing is decoded.
    return !assets || assets->exists(path);
}

void HeadlessAudio::play(const std::string& id, int) {
    started_.push_back(id);
    playing_.push_back(id);
}

void HeadlessAudio::stopAll() { playing_.clear(); }

bool HeadlessSystem::openUrl(const std::string& url) {
    // Recorded before the decision, so refused addresses are listed as well.
    opened_.push_back(url);
    UrlDecision decision = desktopUrlFor(url);
    if (!decision.allowed && log) log->write("Error Log:\trefused to open " + url + ": " + decision.reason + " ");
    return decision.allowed;
}

void CaptureLog::write(const std::string& line) {
    lines_.push_back(line);
    if (next_) next_->write(line);
}

}  // namespace pm
