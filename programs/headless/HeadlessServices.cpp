/*
 * Stands in for the screen, the sound device and the system with plain bookkeeping that a script
 * can check afterwards. Text width is computed by rule and pictures are decoded for their size
 * alone. Sounds are noted by id, and addresses are judged but not opened.
 */
#include "programs/headless/HeadlessServices.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>

#include "platform/Utf8.h"
#include "platform/common/UrlPolicy.h"

namespace pm {

float HeadlessDisplay::measureText(const std::string& text, float fontSize, bool bold) {
    // The bold face runs a little wider, as a real one does.
    float narrow = bold ? 0.6f : 0.55f;
    float width = 0;
    // At size 20 a wide character adds 20 and another one 11, or 12 in bold.
    for (std::string_view ch : utf8Characters(text)) width += isWideCharacter(ch) ? fontSize : fontSize * narrow;
    return width;
}

bool HeadlessDisplay::addPicture(const std::string& name, const std::string& bytes) {
    if (bytes.empty() || bytes.size() > INT_MAX) return false;
    // SDL takes the length as an int, hence the INT_MAX test above. The memory is borrowed, and
    // the 1 below makes IMG_Load_RW close rw even when decoding fails.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) return false;
    added_[name] = {surface->w, surface->h};
    SDL_FreeSurface(surface);
    return true;
}

bool HeadlessDisplay::addedPicture(const std::string& name, int& w, int& h) const {
    auto it = added_.find(name);
    if (it == added_.end()) return false;
    w = it->second.w;
    h = it->second.h;
    return true;
}

bool HeadlessAudio::load(const std::string&, const std::string& path) {
    // A missing sound file is a fault here too, though nothing is decoded.
    return !assets || assets->exists(path);
}

void HeadlessAudio::play(const std::string& id, int repeats) {
    started_.push_back(id);
    // mark() clears started_ but not playing_, so a loop still counts as running after it.
    if (repeats > 0) playing_.push_back(id);
}

void HeadlessAudio::stopAll() { playing_.clear(); }

void HeadlessAudio::setGroupVolume(SoundGroup group, float volume) {
    groupVolumes_[static_cast<int>(group)] = std::clamp(volume, 0.0f, 1.0f);
}

float HeadlessAudio::volumeOf(const std::string& id) const {
    auto it = groups_.find(id);
    // A sound given no group counts as an effect: volume 0.5 and effects at 0.4 give 0.2.
    return volume_ * groupVolume(it == groups_.end() ? SoundGroup::Effects : it->second);
}

bool HeadlessSystem::openUrl(const std::string& url) {
    // Noted before the decision, so a refused address is remembered too.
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
