// SPDX-License-Identifier: GPL-3.0-or-later
// Scripts for headless runs: timed key events and snapshots, one command a line, from
// script.cpp's table of commands (scriptHelp() lists them for --help).
//
// '#' starts a comment. KEY is a key's name (a-z, f1-f10, and the named keys of script.cpp's
// table, which keyHelp() lists), a single digit 0-9 for that digit's key (not a scan code:
// "1" is scan code 2), or a scan code written with two digits or more, 01..127.
//
// A recording is a script whose first line is "# caza recording VERSION", followed by
// header lines "# program ...", "# rules N" (the game's rules it was played by; 1 where
// the line is missing), "# round N" and "# data FILE HASH" (FILE one of
// recordedDataFiles), and where the game started with records and keys other than its own,
// "# saved LINE" for each line of their save text (host/machine/saved_game.h); it must end with
// `end`.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/machine/saved_game.h"

namespace host {

// The newest recording format this program reads and writes.
inline constexpr int recordingFormatVersion = 1;

// What a script may hold, so that no file can make the program read, keep or play without
// end: a line of at most maxLineBytes (the longest a recording writes is some 40), and at
// most maxScriptHours of game time (ten times the longest soak).
inline constexpr int maxLineBytes = 4096;
inline constexpr int maxScriptHours = 100;

// The data files a recording's header names, with the checksums of the files the game loaded.
inline constexpr std::array<std::string_view, 2> recordedDataFiles{"DEDO.BIN", "teclaint.bin"};
// How a recording's header begins each line of the records and keys the game started with.
inline constexpr std::string_view savedHeaderLine = "# saved ";

struct ScriptAction {
  enum class Kind : uint8_t { KeyDown, KeyUp, Typed, Snap, State, Check, Quit, UsageDown, UsageUp };
  uint64_t unit = 0;  // when it happens on the virtual clock
  Kind kind = Kind::Quit;
  uint8_t scanCode = 0;  // the USB usage code for UsageDown and UsageUp
  uint16_t typed = 0;    // what a press (or Typed alone) puts in the system's buffer
  std::string name;      // snapshot name
  uint64_t hash = 0;     // Check: the hash the state must have
  int line = 0;          // where the script says it
};

// What a recording's header says.
struct RecordingHeader {
  int version = 0;
  std::string program;
  int rules = 1;  // the version of the game's rules it was played by
  int firstRound = 1;
  bool practice = false;  // --round was given: the run stays out of the record table
  std::vector<std::pair<std::string, uint64_t>> dataFiles;  // name, hash of its bytes
  // The records and keys the game started with, where they were not its own (a game
  // played with what a browser kept): the replay starts with them too.
  std::optional<SavedGame> saved;
};

struct Script {
  std::vector<ScriptAction> actions;  // in time order
  uint64_t endUnit = 0;               // the run ends here, as if the window were closed
  std::optional<RecordingHeader> recording;
};

struct ScriptError {
  int line = 0;
  std::string message;
};

// Reads a script one action at a time, so that a recording of hours costs no more memory
// than a line of it.
class ScriptReader {
 public:
  explicit ScriptReader(std::unique_ptr<std::istream> in);
  ~ScriptReader();
  ScriptReader(const ScriptReader&) = delete;
  ScriptReader& operator=(const ScriptReader&) = delete;

  // The header, read before the first action; empty for a plain script.
  const std::optional<RecordingHeader>& recording();
  // The next action in time order; at the script's end, a Quit at its last unit, then
  // nothing. On a fault, nothing and `error` set (check failed()).
  std::optional<ScriptAction> next();
  bool failed() const { return error_.has_value(); }
  const ScriptError& error() const { return *error_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::optional<ScriptError> error_;
};

// Parses a whole script's text. On error, `error` names the line and the fault.
std::optional<Script> parseScript(const std::string& text, ScriptError& error);

// The scan code of a KEY as scripts write it, 0 if there is none.
uint8_t scanCodeForKey(const std::string& key);

// What a KEY may be, for --help: every name the parser knows, the digits, the scan codes.
// Lines of at most 90 characters.
std::string keyHelp();

// A command scripts may give, as the help shows it.
struct ScriptCommand {
  std::string_view name;
  const char* argument;  // the help's name for its argument, "" for none (through tr())
  const char* help;      // what it does, in one line (through tr())
};

// Every command, in the order the help lists them.
std::vector<ScriptCommand> scriptCommands();

// The commands for --help, a heading and one line each, in the user's language.
std::string scriptHelp();

// The name `char` uses for a character of the system's buffer, or "" where it writes the
// character itself (a printable one other than the blank).
std::string charName(uint16_t typed);

}  // namespace host
