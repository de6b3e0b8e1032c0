// SPDX-License-Identifier: GPL-3.0-or-later
// The music service: tones and music strings queued for the speaker, and the title tune.
#include "frame/music.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>

#include "frame/game.h"

namespace game {
namespace {

// Timer divisors of the seven notes in octave 0; octave o halves them o times.
constexpr std::array<uint16_t, 7> octaveZeroDivisors{
    10847,  // A
    9642,   // B
    18078,  // C
    16070,  // D
    14463,  // E
    13559,  // F
    12052,  // G
};

constexpr uint32_t wholeNoteUnitsAtTempo1 = 139825;

// The title tune: a header that sets the music state, twenty-one strings of notes, and
// the end mark.
constexpr std::array<std::string_view, 23> titleTune{
    "O4L32T80MB",
    "P15O1P3P42CP32DP55DP43E",
    "P42FP18GP21FP34EP54E",
    "P45DP43CP22CP23EP34F",
    "P54FP45GP44AP21BP25A",
    "P34GP57GP45FP43EP24D",
    "P36FP55FP45GP55GP46G",
    "P54AP24BP25AP55AP46G",
    "GP46FP46GP27FP27E",
    "DP56DP46EP46DP45E",
    "EP62EP46DP46EP48D",
    "DP59DP47CP46DP47E",
    "P4CP56CP57CP48DP47E",
    "P58DP56DP58DP47EP47F",
    "P57EP57EP58EP49FP49E",
    "P56DP3P61EP57EP57EP48G",
    "P57FP49GP58GP56GP49B",
    "P57AP46GP59GP57GP47A",
    "P57GP48FP3DP56DP57D",
    "P57EP47DP46EP57EP57E",
    "P58FP46EP48FP57FP48E",
    "EP48DP45C",
    "*",
};

// Reads the decimal number after a command letter, if there is one.
std::optional<int> readNumber(std::string_view s, size_t& at) {
  if (at >= s.size() || !std::isdigit(static_cast<unsigned char>(s[at]))) return std::nullopt;
  int value = 0;
  while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at]))) {
    value = std::min(value * 10 + (s[at] - '0'), 99999);
    ++at;
  }
  return value;
}

void queueEntry(Game& game, uint16_t divisor, uint32_t sounding, uint16_t silent) {
  game.machine.queueEntry({divisor, sounding, silent});
}

}  // namespace

void queueTone(Game& game, double frequency, double ticks) {
  const double divisor = std::floor(host::timerClockHz / std::max(frequency, 1.0));
  const double units = std::nearbyint(ticks * host::unitsPerTick);
  queueEntry(game, static_cast<uint16_t>(std::clamp(divisor, 0.0, 65535.0)),
             static_cast<uint32_t>(std::max(units, 1.0)), 0);
}

void playMusic(Game& game, std::string_view music) {
  MusicState& state = game.music;
  size_t at = 0;
  while (at < music.size()) {
    const char command = static_cast<char>(std::toupper(static_cast<unsigned char>(music[at++])));
    switch (command) {
      case 'O':
        if (auto n = readNumber(music, at))
          state.octave = static_cast<int16_t>(std::clamp(*n, 0, 6));
        break;
      case 'L':
        if (auto n = readNumber(music, at))
          state.length = static_cast<int16_t>(std::clamp(*n, 1, 64));
        break;
      case 'T':
        if (auto n = readNumber(music, at)) {
          state.tempo = static_cast<int16_t>(std::clamp(*n, 32, 255));
          state.wholeNote = static_cast<int16_t>(wholeNoteUnitsAtTempo1 / state.tempo);
        }
        break;
      case 'M':
        if (at < music.size()) {
          const char mode =
              static_cast<char>(std::toupper(static_cast<unsigned char>(music[at++])));
          if (mode == 'B') state.background = true;
          if (mode == 'F') state.background = false;
        }
        break;
      case 'P': {
        const int n = std::clamp(readNumber(music, at).value_or(state.length), 1, 64);
        queueEntry(game, host::silentDivisor, static_cast<uint32_t>(state.wholeNote / n), 0);
        break;
      }
      case 'A':
      case 'B':
      case 'C':
      case 'D':
      case 'E':
      case 'F':
      case 'G': {
        const int n = std::clamp(readNumber(music, at).value_or(state.length), 1, 64);
        const uint32_t d = static_cast<uint32_t>(state.wholeNote / n);
        const uint16_t divisor =
            static_cast<uint16_t>(octaveZeroDivisors[command - 'A'] >> state.octave);
        queueEntry(game, divisor, d - d / 8, static_cast<uint16_t>(d / 8));
        break;
      }
      default:
        break;  // blanks and anything the game's strings never use
    }
  }
  if (!state.background) {
    // Foreground music holds the program until it has played.
    waitMusicEnd(game);
    while (game.machine.tones.playing()) game.machine.idleStep();
  }
}

int queuedTones(const Game& game) {
  return game.machine.tones.queuedTones();
}

void waitMusicEnd(Game& game) {
  while (queuedTones(game) > 0) game.machine.idleStep();
}

void restartTitleTune(Game& game) {
  game.music.titleReadPosition = 0;
}

void playTitleStep(Game& game) {
  std::string_view music = titleTune[static_cast<size_t>(game.music.titleReadPosition++)];
  if (music == "*") {
    restartTitleTune(game);
    music = titleTune[static_cast<size_t>(game.music.titleReadPosition++)];
  }
  playMusic(game, music);
}

}  // namespace game
