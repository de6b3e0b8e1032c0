// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard as the game's machine sees it: an interrupt on every key press and
// release, a vector saying which handler takes it, and the operating system's own
// keyboard buffer for typed characters.
//
// Our handler is host code standing in for teclaint.bin. It reads the file's 256 bytes,
// loaded at bank offset 0xFE00, as its translation table from USB HID usage codes (what
// SDL and browsers report) to the PC's scan code set 1, and keeps the key-down table at
// bank offset 0xFF00: entry s is non-zero while the key with scan code s is held.
#pragma once

#include <bitset>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

#include "host/machine/graphics_bank.h"
#include "host/machine/memory_map.h"

namespace host {

struct InterruptVector {
  uint16_t segment = 0;
  uint16_t offset = 0;
  bool operator==(const InterruptVector&) const = default;
};

// What the operating system's keyboard buffer holds: a character (32-126) or one of the
// editing keys of its line input.
enum class OsKey : uint16_t { Backspace = 8, Enter = 13, Escape = 27, Left = 0x4B00 };

// What a press of the key with USB HID usage `usage` puts in that buffer when it is one of
// the line input's editing keys (Backspace, Left, Esc, Enter on either block), else 0.
// Windows and browsers both report keys by these codes.
uint16_t editingKeyForUsage(uint8_t usage);

class Keyboard {
 public:
  // The operating system's handler, in force before the game installs its own.
  static constexpr InterruptVector systemHandler{0xF000, 0xE987};
  // The game's handler is entered at its own area of the graphics bank.
  static constexpr InterruptVector gameHandler{bankSegment, handlerOffset};
  static constexpr uint16_t translationTable = handlerOffset;
  static constexpr uint16_t keyDownTable = keyDownTableOffset;

  explicit Keyboard(GraphicsBank& bank) : bank_(bank) {}

  InterruptVector vector() const { return vector_; }
  void setVector(InterruptVector v) { vector_ = v; }
  bool gameHandlerInstalled() const { return vector_ == gameHandler; }

  // A key event by USB HID usage code: translated through the table in the bank. A key the
  // table leaves out does nothing, and its typing is never ignored.
  bool usageEvent(uint8_t usage, bool pressed, uint16_t typed = 0);
  // A key event by set-1 scan code (1..127); `typed` is the character or editing key the
  // operating system would put in its buffer for a press, 0 for none. A press of a key
  // already down is the keyboard's auto-repeat. True when the event is a repeat whose
  // typing is ignored (below): a backend that receives the typed text apart from the key
  // (a window's text input, a page's key event) drops the text of this very event.
  bool scanCodeEvent(uint8_t scanCode, bool pressed, uint16_t typed = 0);
  // From now on, the auto-repeats of every key held at this moment type nothing until that
  // key is released: a line input that begins while the key that led to it is still held
  // must not take its repeats as typing.
  void ignoreRepeatsOfHeldKeys() { repeatsIgnored_ = held_; }
  // A character typed while the operating system's handler is in force.
  void typedEvent(uint16_t typed);

  std::deque<uint16_t>& systemBuffer() { return systemBuffer_; }
  const std::deque<uint16_t>& systemBuffer() const { return systemBuffer_; }

  // Every event as it took effect, for a recording: a key (scan code 1..127, pressed or
  // released) and what went into the system's buffer with it (0 for nothing), or a typed
  // character alone (scan code 0).
  struct Event {
    uint8_t scanCode = 0;
    bool pressed = false;
    uint16_t buffered = 0;
  };
  using Listener = std::function<void(const Event&)>;
  void setListener(Listener listener) { listener_ = std::move(listener); }

 private:
  GraphicsBank& bank_;
  InterruptVector vector_ = systemHandler;
  std::deque<uint16_t> systemBuffer_;
  std::bitset<128> held_;            // every key down now, whichever handler is in force
  std::bitset<128> repeatsIgnored_;  // held when a line input began, not yet released
  Listener listener_;
};

}  // namespace host
