// SPDX-License-Identifier: GPL-3.0-or-later
// On Windows there is no ALSA to quiet and no X server to take the window away: SDL
// reports a closed window as a quit, as it should. Nor is there GLX to ask about the graphics
// card (SDL draws with Direct3D, judged as it is made), nor a root window to name the window
// manager: the frame is waited for.
#include "host/sdl/gl_probe.h"
#include "host/sdl/quiet_alsa.h"
#include "host/sdl/window_manager.h"
#include "host/sdl/x11_window_loss.h"

namespace host {

void silenceAlsaMessages() {}

void treatWindowLossAsClose() {}

void liveOnAfterConnectionLoss(SDL_Window*) {}

bool windowLost() {
  return false;
}

bool connectionLost() {
  return false;
}

void setLastWordsOnConnectionLoss(std::function<void()>) {}

GlProbe::GlProbe() = default;

GlProbe::~GlProbe() = default;

std::optional<bool> GlProbe::drawsOnGraphicsCard() {
  return std::nullopt;
}

void GlProbe::end() {}

std::optional<bool> windowManagerRuns(SDL_Window*) {
  return std::nullopt;
}

}  // namespace host
