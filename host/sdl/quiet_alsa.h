// SPDX-License-Identifier: GPL-3.0-or-later
// The ALSA library prints its own complaints on stderr (a missing card, an unknown
// device) before SDL reports the failure; the game's one-line notice says it all.
#pragma once

namespace host {

// Called before SDL opens its audio. Does nothing where there is no ALSA library.
void silenceAlsaMessages();

}  // namespace host
