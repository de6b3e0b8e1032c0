// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/present/host_keys.h"

#include <array>

namespace host {
namespace {

// Both lookups below scan these rows and take the first match. Enter and keypad Enter need Alt, so
// that without it they stay the game's.
constexpr auto table = std::to_array<HostKey>({
    {0x43, "F10", HostAction::options, false, false, "F10"},
    {0x44, "F11", HostAction::fullscreen, false, false, "F11"},
    {0x28, "Enter", HostAction::fullscreen, true, false, translatedWhereShown("Alt+Enter")},
    {0x58, "NumpadEnter", HostAction::fullscreen, true, false,
     translatedWhereShown("Alt+keypad Enter")},
    {0x45, "F12", HostAction::screenshot, false, false, "F12"},
    {0x7F, "AudioVolumeMute", HostAction::mute, false, false, translatedWhereShown("Mute")},
    {0x80, "AudioVolumeUp", HostAction::volumeUp, false, true, translatedWhereShown("Volume Up")},
    {0x81, "AudioVolumeDown", HostAction::volumeDown, false, true,
     translatedWhereShown("Volume Down")},
});

// entryOf indexes hostActions by the action's value, so a row out of place would give another
// action's name and label.
constexpr bool inOrder() {
  for (size_t i = 0; i < hostActions.size(); ++i) {
    if (static_cast<size_t>(hostActions[i].action) != i) return false;
  }
  return true;
}
// The size test catches rows missing at the end, which inOrder can't see. It counts on options
// being the last action, so a new one goes before it.
static_assert(inOrder() && hostActions.size() == size_t(HostAction::options) + 1,
              "every action has its entry, in its order");

}  // namespace

std::span<const HostKey> hostKeys() {
  return table;
}

uint8_t hostUsageForPageCode(std::string_view pageCode) {
  for (const HostKey& key : table) {
    if (key.pageCode == pageCode) return key.usage;
  }
  // No row has usage 0, so it can stand for none.
  return 0;
}

const HostKey* hostKeyFor(uint8_t usage, bool altHeld) {
  for (const HostKey& key : table) {
    // Alt is ignored for rows that don't ask for it: Alt+F11 still matches F11.
    if (key.usage == usage && (!key.withAlt || altHeld)) return &key;
  }
  return nullptr;
}

}  // namespace host
