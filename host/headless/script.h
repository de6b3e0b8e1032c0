// Scripts for headless runs: timed key events and snapshots, one command a line.
//
//   wait N      let N system ticks pass        units N    let N music clock units pass
//   down KEY    press a key                    up KEY     release it
//   tap KEY     down, wait 1 tick, up          type TEXT  the rest of the line, typed
//   snap NAME   picture, text, attributes, frame buffer and state into the output folder
//   state NAME  the state alone                quit       as a player closing the window
//   hid N       tap the key a window reports as USB HID usage N (0-255), through the
//               keyboard map, as a window's key goes (--keymap changes what it does)
//
// '#' starts a comment. KEY is a key's name (a-z, f1-f10, and the named keys of script.cpp's
// table, which keyHelp() lists), a single digit 0-9 for that digit's key (not a scan code:
// "1" is scan code 2), or a scan code written with two digits or more, 01..127.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct ScriptAction {
  enum class Kind : uint8_t { KeyDown, KeyUp, Snap, State, Quit, UsageDown, UsageUp };
  uint64_t unit = 0;  // when it happens on the virtual clock
  Kind kind = Kind::Quit;
  uint8_t scanCode = 0;  // the USB usage code for UsageDown and UsageUp
  uint16_t typed = 0;    // what a press puts in the system's buffer when our handler is out
  std::string name;      // snapshot name
};

struct Script {
  std::vector<ScriptAction> actions;  // in time order
  uint64_t endUnit = 0;               // the run ends here, as if the window were closed
};

struct ScriptError {
  int line = 0;
  std::string message;
};

// Parses a script's text. On error, `error` names the line and the fault.
std::optional<Script> parseScript(const std::string& text, ScriptError& error);

// The scan code of a KEY as scripts write it, 0 if there is none.
uint8_t scanCodeForKey(const std::string& key);

// What a KEY may be, for --help: every name the parser knows, the digits, the scan codes.
// Lines of at most 90 characters.
std::string keyHelp();

}  // namespace host
