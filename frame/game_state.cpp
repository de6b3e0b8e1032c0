#include "frame/game_state.h"

#include <nlohmann/json.hpp>

#include "frame/keyboard_service.h"

namespace game {

void describeState(const Game& game, nlohmann::json& out) {
  const host::Machine& m = game.machine;
  out["screen"] = game.screen;
  out["queuedTones"] = m.tones.queuedTones();
  out["unit"] = m.unit();
  out["tickCount"] = m.tickCount();

  out["keyTableBase"] = game.controls.keyTableBase;
  out["keyAddresses"] = game.controls.keyAddresses;
  out["menuKey"] = game.menu.menuKey;
  out["firstKeyDown"] = firstKeyDown(m);
  out["keysDownCount"] = keysDownCount(m);
  out["savedKeyboardVector"] = {{"offset", m.bank.word(savedVectorOffset)},
                                {"segment", m.bank.word(savedVectorOffset + 2)}};

  const MusicState& music = game.music;
  out["musicState"] = {{"octave", music.octave},       {"length", music.length},
                       {"tempo", music.tempo},         {"wholeNote", music.wholeNote},
                       {"background", music.background},
                       {"titleReadPosition", music.titleReadPosition + 1}};
}

}  // namespace game
