// SPDX-License-Identifier: GPL-3.0-or-later
// The PC the game runs on: graphics bank, display, keyboard, speaker and clock, with one
// virtual clock that moves only while the game waits. A backend (a real window, or a
// scripted headless run) turns the machine into pixels, samples and key events.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/machine/display.h"
#include "host/machine/graphics_bank.h"
#include "host/machine/keyboard.h"
#include "host/machine/timer_event.h"
#include "host/machine/tone_queue.h"

namespace host {

// The clock's quantum: the music clock unit, 2048 periods of the 1,193,182 Hz timer.
inline constexpr uint32_t timerPeriodsPerUnit = 2048;
inline constexpr uint32_t unitsPerTick = 32;  // one 18.2 Hz system tick
inline constexpr double unitSeconds = double(timerPeriodsPerUnit) / timerClockHz;

// Thrown out of whatever the game is waiting for when the player closes the window (or
// a headless script ends): the program ends at once.
struct QuitRequested {};

class Machine;

class Backend {
 public:
  virtual ~Backend() = default;
  // The clock has just reached `machine.unit()`: apply the input due by then, present a
  // changed screen, and (in a window) keep pace with real time.
  virtual void idle(Machine& machine) = 0;
  // Show the screen as it is at this very moment, between two idle steps.
  virtual void presentNow(Machine& machine) = 0;
  // The speaker changed at `unit` to `divisor` (0 = off).
  virtual void speakerChanged(uint64_t unit, uint16_t divisor) = 0;
};

class Machine {
 public:
  Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  GraphicsBank bank;
  Display display;
  Keyboard keyboard{bank};
  TimerEvent clockEvent;
  ToneQueue tones;

  void setBackend(Backend* backend) { backend_ = backend; }

  // --- time -----------------------------------------------------------------------------
  uint64_t unit() const { return unit_; }
  uint32_t tickCount() const { return static_cast<uint32_t>(unit_ / unitsPerTick); }
  // One idle step: one unit passes. Every pass of a busy poll makes one.
  void idleStep();
  // Waits until the system tick count changes.
  void waitNextTick();
  void waitTicks(int ticks);
  // A wait of s seconds in ticks: the nearest whole number to s x 18.2065.
  static int secondsToTicks(double seconds);

  // --- sound ----------------------------------------------------------------------------
  // Appends a tone entry, waiting while 32 entries wait.
  void queueEntry(const ToneEntry& entry);
  // Lets the tone that is sounding finish, then switches the speaker off.
  void finishSound();

  // --- pictures -------------------------------------------------------------------------
  // Presents the screen now, even in the middle of a step (the muzzle flash).
  void presentNow();

  // --- files ----------------------------------------------------------------------------
  void setDataDirectory(std::filesystem::path dir) { dataDirectory_ = std::move(dir); }
  // Loads a data file by name into the bank; a message on failure.
  std::optional<std::string> loadFile(const std::string& name, uint16_t offset, uint32_t capacity);
  // Loads a keyboard map's text in place of teclaint.bin; a message on failure.
  std::optional<std::string> loadKeymap(const std::filesystem::path& file);
  // The checksum (FNV-1a 64) of the data file `name` as it was loaded, for a recording's
  // header; a keyboard map counts as the teclaint.bin caza-keymap makes of it. Nothing for
  // a file not loaded.
  std::optional<uint64_t> loadedChecksum(std::string_view name) const;

  // --- program end ----------------------------------------------------------------------
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  Backend* backend_ = nullptr;
  uint64_t unit_ = 0;
  bool quitRequested_ = false;
  std::filesystem::path dataDirectory_;
  std::vector<std::pair<std::string, uint64_t>> loadedChecksums_;
};

}  // namespace host
