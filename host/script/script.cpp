// SPDX-License-Identifier: GPL-3.0-or-later
// Parsing headless scripts: commands, key names and typed text into timed actions.
#include "host/script/script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <deque>
#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>

#include "host/machine/cp437.h"
#include "host/machine/keyboard.h"
#include "host/machine/machine.h"
#include "host/machine/messages.h"
#include "host/machine/printable_excerpt.h"
#include "host/machine/text_wrap.h"

namespace host {
namespace {

// Turns script or recording text, pulled line by line from a stream, into timed actions.
// ScriptReader::next reads the header on first use, then parses lines until one leaves something
// in the `pending` queue, and hands out one action a call. parseLine looks a command up in the
// `commands` table, whose parser moves the clock `now` or queues actions at it. Faults travel back
// as optional errors, and the first one ends the reading for good. The same tables also give the
// help texts and the character names that a recording is written with.
struct NamedKey {
  std::string_view name;
  uint8_t scanCode;
  uint16_t typed;
};

constexpr uint16_t osKey(OsKey k) {
  return static_cast<uint16_t>(k);
}

// Set-1 scan codes of the letter keys, a to z.
constexpr std::array<uint8_t, 26> letterCodes{30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                              49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// A zero in the last column means that the key brings no typed value with it: left has one, the
// other three arrows do not. resolveKey searches these names before it tries a letter, a digit, a
// function key or a number.
constexpr std::array<NamedKey, 20> namedKeys{{
    {"esc", 1, osKey(OsKey::Escape)},
    {"space", 57, ' '},
    {"enter", 28, osKey(OsKey::Enter)},
    {"bs", 14, osKey(OsKey::Backspace)},
    {"tab", 15, 0},
    {"up", 72, 0},
    {"down", 80, 0},
    {"left", 75, osKey(OsKey::Left)},
    {"right", 77, 0},
    {"lshift", 42, 0},
    {"rshift", 54, 0},
    {"ctrl", 29, 0},
    {"alt", 56, 0},
    {"minus", 12, '-'},
    {"equals", 13, '='},
    {"comma", 51, ','},
    {"period", 52, '.'},
    {"slash", 53, '/'},
    {"semicolon", 39, ';'},
    {"quote", 40, '\''},
}};

constexpr uint8_t leftShift = 42;

// A character typed on a US keyboard: the key, and whether shift is held for it.
struct TypedKey {
  // Zero means that no key was found for the character; the tables' own codes start at 1.
  uint8_t scanCode = 0;
  bool shift = false;
};

// Works for ASCII only, and gives an empty TypedKey for a character with no key. A capital uses
// its small letter's key with shift: both 'c' and 'C' have index 2 in letterCodes, so code 46.
TypedKey keyForCharacter(char c) {
  if (c >= 'a' && c <= 'z') return {letterCodes[c - 'a'], false};
  if (c >= 'A' && c <= 'Z') return {letterCodes[c - 'A'], true};
  // The digit row runs from 1 to 9 and then 0, so '1' is code 2, '9' is code 10, and '0' needs its
  // own line for 11.
  if (c >= '1' && c <= '9') return {static_cast<uint8_t>(2 + (c - '1')), false};
  if (c == '0') return {11, false};
  constexpr std::string_view shiftedDigits = "!@#$%^&*()";
  // The string is in the order of the digit row, so the position gives the key: '@' is at 1 and
  // gives code 3, the key of 2, while ')' is at 9 and gives 11, the key of 0.
  if (auto at = shiftedDigits.find(c); at != std::string_view::npos) {
    return {static_cast<uint8_t>(2 + at), true};
  }
  struct Pair {
    char plain, shifted;
    uint8_t code;
  };
  constexpr std::array<Pair, 11> punctuation{{{'-', '_', 12},
                                              {'=', '+', 13},
                                              {'[', '{', 26},
                                              {']', '}', 27},
                                              {';', ':', 39},
                                              {'\'', '"', 40},
                                              {'`', '~', 41},
                                              {'\\', '|', 43},
                                              {',', '<', 51},
                                              {'.', '>', 52},
                                              {'/', '?', 53}}};
  for (const Pair& p : punctuation) {
    if (c == p.plain) return {p.code, false};
    if (c == p.shifted) return {p.code, true};
  }
  if (c == ' ') return {57, false};
  return {};
}

struct ResolvedKey {
  uint8_t scanCode = 0;
  uint16_t typed = 0;
};

// The order of the tries decides what a text means. "1" is caught as a single character and gives
// scan code 2 with '1' typed, while "01" gets through to the number at the end and gives scan code
// 1 with nothing typed. Capitals match nothing, and an unknown key comes back with scan code 0.
ResolvedKey resolveKey(const std::string& key) {
  for (const NamedKey& k : namedKeys) {
    if (k.name == key) return {k.scanCode, k.typed};
  }
  if (key.size() == 1) {
    const char c = key[0];
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
      return {keyForCharacter(c).scanCode, static_cast<uint16_t>(c)};
  }
  // A lone "f" has been taken as the letter by now. f1 gives 59 and f10 gives 68; "f11" fails the
  // range, then fails as a number too, and ends as unknown.
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'f') {
    int n = 0;
    auto [p, ec] = std::from_chars(key.data() + 1, key.data() + key.size(), n);
    if (ec == std::errc() && p == key.data() + key.size() && n >= 1 && n <= 10) {
      return {static_cast<uint8_t>(58 + n), 0};
    }
  }
  int code = 0;
  auto [p, ec] = std::from_chars(key.data(), key.data() + key.size(), code);
  if (ec == std::errc() && p == key.data() + key.size() && code >= 1 && code <= 127) {
    return {static_cast<uint8_t>(code), 0};
  }
  return {};
}

// A count of ticks or units in one line.
constexpr uint64_t maxCount = 100'000'000;
// next() compares the clock with this after each line. A single count is at most maxCount, so even
// multiplied by the units of a tick it cannot overflow 64 bits before the comparison is made.
constexpr uint64_t maxScriptUnit = static_cast<uint64_t>(maxScriptHours * 3600.0 / unitSeconds);

// The whole text has to be digits: an empty text, a sign, a blank or a tail as in "12x" gives
// nothing, and so does a number above maxCount. Leading zeros are accepted.
std::optional<uint64_t> parseCount(std::string_view s) {
  uint64_t n = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (ec != std::errc() || p != s.data() + s.size() || n > maxCount) return std::nullopt;
  return n;
}

// The name becomes part of a file name in the output folder, so slashes and backslashes are
// refused. Refusing a dot at the front also rules out "." and "..", while "a.b" passes.
bool validSnapshotName(const std::string& name) {
  if (name.empty() || name.size() > 100 || name[0] == '.') return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

// The carriage return counts as a blank, so lines ending in CR LF parse like others. A text of
// blanks alone gives an empty string.
std::string trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return std::string(s.substr(first, last - first + 1));
}

// The characters `char` names; any other character of the buffer is written as itself.
struct NamedChar {
  std::string_view name;
  uint16_t typed;
};
// Read in both directions, by parseChar from name to value and by charName from value to name, so
// neither may occur twice. Space needs a name because the argument of `char` is trimmed, which
// would leave nothing of a real blank.
constexpr std::array<NamedChar, 5> namedChars{{
    {"bs", osKey(OsKey::Backspace)},
    {"enter", osKey(OsKey::Enter)},
    {"esc", osKey(OsKey::Escape)},
    {"left", osKey(OsKey::Left)},
    {"space", ' '},
}};

// Exactly 16 digits, in capitals or small letters, with leading zeros written out and no "0x" in
// front. Sixteen hex digits fill 64 bits, so the value cannot overflow.
std::optional<uint64_t> parseHash(std::string_view s) {
  uint64_t h = 0;
  if (s.size() != 16) return std::nullopt;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), h, 16);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return h;
}

// The text after a command and one blank, trailing blanks included: what `type` and
// `text` take, where a '#' is text and not a comment.
std::string_view restOfLine(std::string_view raw, std::string_view command) {
  // Only the carriage return of the line end goes; blanks before it are text.
  if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
  // `command` must be the first word of `raw`. Just blanks can stand before it, so the first match
  // is the command itself, even if the text repeats the word. With "  type  a " what remains after
  // the next step is " a ", one blank having been dropped.
  raw.remove_prefix(raw.find(command) + command.size());
  if (!raw.empty()) raw.remove_prefix(1);
  return raw;
}

}  // namespace

std::string keyHelp() {
  std::string names = "a-z, f1-f10";
  for (const NamedKey& k : namedKeys) names += ", " + std::string(k.name);
  const std::string text =
      formatMessage(tr("In a script, KEY is a key's name (%s), or a single digit 0-9, which is "
                       "that digit's key and not a scan code (\"1\" is the key 1, scan code 2), or "
                       "a scan code written with two digits or more, 01 to 127."),
                    names.c_str());
  return wrapWords(text, helpColumns);
}

// Gives 0 for a key that resolveKey does not know, so a caller can test a name with it.
uint8_t scanCodeForKey(const std::string& key) {
  return resolveKey(key).scanCode;
}

// An empty result means that the value has no name. RecordingText::keyEvent then writes the
// character with `text`, which keeps a '#' that `char` would cut off as a comment.
std::string charName(uint16_t typed) {
  for (const NamedChar& c : namedChars) {
    if (c.typed == typed) return std::string(c.name);
  }
  return {};
}

namespace {

using Fault = std::optional<ScriptError>;

// What a script's lines make: actions at the units they happen, in time order.
struct ActionBuilder {
  // Stamps the action with the clock and line number of this moment, so a parser must move `now`
  // between actions that are to happen at different units. The clock never goes back, which keeps
  // the queue in time order.
  void add(ScriptAction::Kind kind, uint8_t code = 0, uint16_t typed = 0, std::string name = {},
           uint64_t hash = 0) {
    pending.push_back({now, kind, code, typed, std::move(name), hash, lineNumber});
  }
  // A character that has no key on a US keyboard goes into the buffer alone.
  Fault typeText(std::string_view utf8, bool withKeys);
  ScriptError fault(std::string message) const { return {lineNumber, std::move(message)}; }

  int lineNumber = 0;
  uint64_t now = 0;
  // Refilled by next() only when empty, so it holds the actions of one line at most: two for
  // `tap`, two or four for each character that `type` has a key for.
  std::deque<ScriptAction> pending;
  bool sawEnd = false;
};

// With 32 units a tick, `type A` at unit 0 puts shift and the A key down at 0, both up at 32, and
// leaves the clock at 64. A fault half way leaves earlier characters in the queue, but next()
// hands none of them out once there is an error.
Fault ActionBuilder::typeText(std::string_view utf8, bool withKeys) {
  for (char32_t c : decodeUtf8(utf8)) {
    // The range is tested before the cast, because a larger code point cut down to one byte could
    // pass for another character: U+0141 would become 0x41, which is 'A'.
    const TypedKey k = c < 0x80 ? keyForCharacter(static_cast<char>(c)) : TypedKey{};
    const auto code = unicodeToCp437(c);
    if (withKeys && k.scanCode != 0) {
      // Shift goes down before the key and comes up after it, so the key's press and release both
      // happen with shift held.
      if (k.shift) add(ScriptAction::Kind::KeyDown, leftShift);
      add(ScriptAction::Kind::KeyDown, k.scanCode, static_cast<uint8_t>(c));
      now += unitsPerTick;
      add(ScriptAction::Kind::KeyUp, k.scanCode);
      if (k.shift) add(ScriptAction::Kind::KeyUp, leftShift);
      now += unitsPerTick;
      continue;
    }
    // Reached by characters without a key, and by all characters of `text`. One that code page 437
    // lacks, or that isTypeable refuses, is a fault that ends the script.
    if (!code || !isTypeable(*code)) {
      std::string shown;
      appendUtf8(shown, c);
      return fault(
          formatMessage(tr("cannot type the character '%s'"), printableExcerpt(shown).c_str()));
    }
    add(ScriptAction::Kind::Typed, 0, *code);
    // `type` keeps its pace of a key press and a pause for a character with no key too.
    if (withKeys) now += 2 * unitsPerTick;
  }
  return std::nullopt;
}

// One line's command as its parser gets it.
struct CommandLine {
  std::string_view command;
  std::string argument;  // as the command's kind of argument takes it
};

// Shared by `wait` and `units`, which differ in the factor alone: `wait 3` moves the clock by 96
// units at 32 a tick, `units 3` by 3. No action is queued, and a count of 0 is accepted.
Fault advance(ActionBuilder& s, const CommandLine& line, uint64_t unitsPerCount) {
  const auto n = parseCount(line.argument);
  if (!n)
    return s.fault(formatMessage(tr("'%s' needs a whole number, not '%s'"),
                                 std::string(line.command).c_str(),
                                 printableExcerpt(line.argument).c_str()));
  s.now += *n * unitsPerCount;
  return std::nullopt;
}

Fault parseWait(ActionBuilder& s, const CommandLine& line) {
  return advance(s, line, unitsPerTick);
}

Fault parseUnits(ActionBuilder& s, const CommandLine& line) {
  return advance(s, line, 1);
}

// Takes an absolute unit, not a distance, and reads it without parseCount, so maxCount does not
// bound it; next() still holds it to maxScriptUnit. The unit the clock is at already is accepted,
// an earlier one is not, as it would break the queue's time order.
Fault parseAt(ActionBuilder& s, const CommandLine& line) {
  const std::string& argument = line.argument;
  uint64_t unit = 0;
  auto [p, ec] = std::from_chars(argument.data(), argument.data() + argument.size(), unit);
  if (ec != std::errc() || p != argument.data() + argument.size() || argument.empty())
    return s.fault(
        formatMessage(tr("'at' needs a unit, not '%s'"), printableExcerpt(argument).c_str()));
  if (unit < s.now)
    return s.fault(
        formatMessage(tr("'at %s' is earlier than unit %s, which the script has come to"),
                      printableExcerpt(argument).c_str(), std::to_string(s.now).c_str()));
  s.now = unit;
  return std::nullopt;
}

// Presses the key the line names, releases it, or both a tick apart.
Fault pressKey(ActionBuilder& s, const CommandLine& line, bool down, bool up) {
  const ResolvedKey k = resolveKey(line.argument);
  if (k.scanCode == 0)
    return s.fault(formatMessage(tr("unknown key '%s'"), printableExcerpt(line.argument).c_str()));
  if (down) s.add(ScriptAction::Kind::KeyDown, k.scanCode, k.typed);
  // Time passes only between the two halves of a tap. A `down` or `up` alone takes none, so
  // several in a row happen at the same unit, as a key held with shift needs.
  if (down && up) s.now += unitsPerTick;
  if (up) s.add(ScriptAction::Kind::KeyUp, k.scanCode);
  return std::nullopt;
}

Fault parseDown(ActionBuilder& s, const CommandLine& line) {
  return pressKey(s, line, true, false);
}

Fault parseUp(ActionBuilder& s, const CommandLine& line) {
  return pressKey(s, line, false, true);
}

Fault parseTap(ActionBuilder& s, const CommandLine& line) {
  return pressKey(s, line, true, true);
}

Fault parseType(ActionBuilder& s, const CommandLine& line) {
  return s.typeText(line.argument, true);
}

Fault parseText(ActionBuilder& s, const CommandLine& line) {
  return s.typeText(line.argument, false);
}

// The names are tried first. Otherwise the argument must decode to exactly one character, counted
// after UTF-8 decoding, so an accented letter of two bytes is one character here.
Fault parseChar(ActionBuilder& s, const CommandLine& line) {
  for (const NamedChar& c : namedChars) {
    if (c.name == line.argument) {
      s.add(ScriptAction::Kind::Typed, 0, c.typed);
      return std::nullopt;
    }
  }
  const auto chars = decodeUtf8(line.argument);
  const auto code = chars.size() == 1 ? unicodeToCp437(chars[0]) : std::nullopt;
  if (!code || !isTypeable(*code))
    return s.fault(
        formatMessage(tr("'char' needs bs, enter, esc, left, space or one character, not '%s'"),
                      printableExcerpt(line.argument).c_str()));
  s.add(ScriptAction::Kind::Typed, 0, *code);
  return std::nullopt;
}

Fault parseHid(ActionBuilder& s, const CommandLine& line) {
  const auto usage = parseCount(line.argument);
  // The limit of 255 is what lets the usage code be cast to a byte below without loss.
  if (!usage || *usage > 255) {
    return s.fault(formatMessage(tr("'hid' needs a USB usage code 0-255, not '%s'"),
                                 printableExcerpt(line.argument).c_str()));
  }
  s.add(ScriptAction::Kind::UsageDown, static_cast<uint8_t>(*usage));
  s.now += unitsPerTick;
  s.add(ScriptAction::Kind::UsageUp, static_cast<uint8_t>(*usage));
  return std::nullopt;
}

Fault snapshot(ActionBuilder& s, const CommandLine& line, ScriptAction::Kind kind) {
  if (!validSnapshotName(line.argument)) {
    return s.fault(
        formatMessage(tr("snapshot names are letters, digits, '_', '-' and '.', not '%s'"),
                      printableExcerpt(line.argument).c_str()));
  }
  s.add(kind, 0, 0, line.argument);
  return std::nullopt;
}

Fault parseSnap(ActionBuilder& s, const CommandLine& line) {
  return snapshot(s, line, ScriptAction::Kind::Snap);
}

Fault parseState(ActionBuilder& s, const CommandLine& line) {
  return snapshot(s, line, ScriptAction::Kind::State);
}

Fault parseCheck(ActionBuilder& s, const CommandLine& line) {
  const auto hash = parseHash(line.argument);
  if (!hash)
    return s.fault(formatMessage(tr("a state hash is 16 hex digits, not '%s'"),
                                 printableExcerpt(line.argument).c_str()));
  s.add(ScriptAction::Kind::Check, 0, 0, {}, *hash);
  return std::nullopt;
}

// Queues the end of the program but does not stop the reading: the lines after `quit` are still
// parsed if the reader is asked for more, and a fault in them is still reported.
Fault parseQuit(ActionBuilder& s, const CommandLine&) {
  s.add(ScriptAction::Kind::Quit);
  return std::nullopt;
}

Fault parseEnd(ActionBuilder& s, const CommandLine&) {
  s.add(ScriptAction::Kind::Quit);
  // Makes parseLine refuse any later command, and tells next() that a recording is whole. `quit`
  // does not set it, so a recording that closes with `quit` alone counts as cut short.
  s.sawEnd = true;
  return std::nullopt;
}

// What a command takes after its name.
enum class Takes : uint8_t {
  nothing,    // any word is a fault
  word,       // the rest of the line, trimmed, up to a '#'
  restOfLine  // the rest of the line after one blank, '#' and trailing blanks included
};

struct CommandEntry {
  std::string_view name;
  const char* argument;  // as the help names it
  Takes takes;
  Fault (*parse)(ActionBuilder&, const CommandLine&);
  const char* help;
};

// Every command a script may give, in the order the help lists them. TRANSLATORS: the
// capitals are the names of a script command's argument; its line in the help says the same.
constexpr CommandEntry commands[] = {
    {"wait", translatedWhereShown("N"), Takes::word, parseWait,
     translatedWhereShown("let N system ticks pass (18.2 a second)")},
    {"units", translatedWhereShown("N"), Takes::word, parseUnits,
     translatedWhereShown("let N music clock units pass (32 a tick)")},
    {"at", translatedWhereShown("UNIT"), Takes::word, parseAt,
     translatedWhereShown(
         "let the clock reach unit UNIT (not earlier than the script has come to)")},
    {"down", translatedWhereShown("KEY"), Takes::word, parseDown,
     translatedWhereShown("press a key")},
    {"up", translatedWhereShown("KEY"), Takes::word, parseUp,
     translatedWhereShown("release a key")},
    {"tap", translatedWhereShown("KEY"), Takes::word, parseTap,
     translatedWhereShown("down, wait 1 tick, up")},
    {"type", translatedWhereShown("TEXT"), Takes::restOfLine, parseType,
     translatedWhereShown("type the rest of the line, each character a tap and a tick's pause")},
    {"text", translatedWhereShown("TEXT"), Takes::restOfLine, parseText,
     translatedWhereShown("the rest of the line into the system's buffer, no key pressed")},
    {"char", translatedWhereShown("CHAR"), Takes::word, parseChar,
     translatedWhereShown("one character (or bs, enter, esc, left, space) into the buffer alone")},
    {"hid", translatedWhereShown("N"), Takes::word, parseHid,
     translatedWhereShown("tap the key of USB HID usage N (0-255) through the keyboard map")},
    {"snap", translatedWhereShown("NAME"), Takes::word, parseSnap,
     translatedWhereShown("picture, text, attributes, frame buffer and state into the output "
                          "folder")},
    {"state", translatedWhereShown("NAME"), Takes::word, parseState,
     translatedWhereShown("the state alone (NAME.json)")},
    {"check", translatedWhereShown("HASH"), Takes::word, parseCheck,
     translatedWhereShown("the state hash must be HASH (16 hex digits), or the run stops")},
    {"quit", "", Takes::nothing, parseQuit, translatedWhereShown("as a player closing the window")},
    {"end", "", Takes::nothing, parseEnd,
     translatedWhereShown("a recording's end, as quit; nothing may follow it")},
};

}  // namespace

// Hands out the argument and help texts as they stand in the table, without the tr() call that
// scriptHelp makes on them.
std::vector<ScriptCommand> scriptCommands() {
  std::vector<ScriptCommand> shown;
  for (const CommandEntry& c : commands) shown.push_back({c.name, c.argument, c.help});
  return shown;
}

// Goes over the commands twice: first to build each usage and find the widest, then to lay the
// lines out, since the column of the descriptions depends on that width.
std::string scriptHelp() {
  std::vector<std::pair<std::string, const char*>> lines;
  size_t width = 0;
  for (const CommandEntry& c : commands) {
    std::string usage(c.name);
    if (*c.argument != '\0') usage += std::string(" ") + tr(c.argument);
    // Measured in characters and not bytes, because a translated argument may hold letters of
    // several bytes. In English the widest is "check HASH" with 10, so descriptions start at
    // column 14 and "wait N" is followed by 6 blanks.
    width = std::max(width, characterCount(usage));
    lines.emplace_back(std::move(usage), tr(c.help));
  }
  std::string text = tr("A script has one command a line ('#' starts a comment):");
  for (const auto& [usage, help] : lines) {
    // A description too long for its line goes on under itself.
    const size_t column = 2 + width + 2;
    std::string lines = wrapWords(help, helpColumns - column);
    for (size_t at = lines.find('\n'); at != std::string::npos; at = lines.find('\n', at + 1)) {
      lines.insert(at + 1, column, ' ');
    }
    text += "\n  " + usage + std::string(width + 2 - characterCount(usage), ' ') + lines;
  }
  return text;
}

// Derives from ActionBuilder so that it can be passed to the command parsers as the builder they
// add to; the line count, clock and queue are thus the reader's own.
struct ScriptReader::Impl : ActionBuilder {
  explicit Impl(std::unique_ptr<std::istream> stream) : in(std::move(stream)) {}

  // Reads the header if the script starts with one; the first line after it is kept.
  Fault readHeader();
  Fault parseHeaderLine(const std::string& line);
  Fault parseLine(const std::string& raw);
  // The next line, without its newline; false at the end of the text, or with `tooLong`
  // set once a line runs past maxLineBytes (it is never read further).
  bool nextLine(std::string& raw) {
    // A line given back by readHeader. It was counted when first read, so lineNumber stays as it
    // is.
    if (held) {
      raw = std::move(*held);
      held.reset();
      return true;
    }
    std::streambuf& text = *in->rdbuf();
    raw.clear();
    // `c` is an int so that the end of the stream differs from a byte 0xFF. A last line without a
    // newline still counts as a line, while an end straight after a newline gives no empty one.
    for (int c = text.sbumpc(); c != '\n'; c = text.sbumpc()) {
      if (c == std::char_traits<char>::eof()) {
        if (raw.empty()) return false;
        break;
      }
      // Tested before the byte is added, so a line of exactly maxLineBytes passes. The line is
      // counted first so that the fault names it and not the one before.
      if (raw.size() == maxLineBytes) {
        ++lineNumber;
        tooLong = true;
        return false;
      }
      raw.push_back(static_cast<char>(c));
    }
    ++lineNumber;
    return true;
  }
  // nextLine returns false both at the end and for a long line, so its callers ask here which of
  // the two it was.
  Fault lineTooLong() const {
    if (!tooLong) return std::nullopt;
    return fault(formatMessage(tr("the line is longer than %d bytes"), maxLineBytes));
  }

  std::unique_ptr<std::istream> in;
  std::optional<std::string> held;
  std::optional<RecordingHeader> header;
  bool headerRead = false;
  // Set when the closing Quit is queued; after that one has been handed out, next() returns
  // nothing without touching the stream again.
  bool finished = false;
  bool tooLong = false;
};

std::optional<ScriptError> ScriptReader::Impl::readHeader() {
  // Set before anything is read, so the header is tried once even if it turns out to be faulty or
  // absent.
  headerRead = true;
  std::string first;
  if (!nextLine(first)) return lineTooLong();
  // The byte-order mark Windows editors put at the start of a UTF-8 file.
  if (constexpr std::string_view bom = "\xEF\xBB\xBF"; first.rfind(bom, 0) == 0) {
    first.erase(0, bom.size());
  }
  constexpr std::string_view magic = "# caza recording ";
  if (first.rfind(magic, 0) != 0) {
    // Without the opening words this is a plain script, and its first line goes back to be parsed
    // as any other, by now without a byte-order mark.
    held = std::move(first);
    return std::nullopt;
  }
  RecordingHeader h;
  const std::string version = trim(std::string_view(first).substr(magic.size()));
  const auto v = parseCount(version);
  if (!v || *v == 0)
    return fault(formatMessage(tr("a recording's format version is a whole number, not '%s'"),
                               printableExcerpt(version).c_str()));
  // Older versions are accepted and their number is kept in the header; only a newer one is
  // refused.
  if (*v > static_cast<uint64_t>(recordingFormatVersion)) {
    return fault(
        formatMessage(tr("the recording has format version %s, newer than this program reads (%d)"),
                      printableExcerpt(version).c_str(), recordingFormatVersion));
  }
  h.version = static_cast<int>(*v);
  // Has to be in place before the loop, because parseHeaderLine writes into it. It also means that
  // recording() can return a header although a later line of it was faulty.
  header = std::move(h);
  std::string savedText;
  int savedLine = 0;
  for (std::string line; nextLine(line);) {
    // The records and keys the game started with: each line as the save text has it, a
    // name's blanks included (only a line end's carriage return goes).
    if (line.rfind(savedHeaderLine, 0) == 0) {
      if (savedLine == 0) savedLine = lineNumber;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      savedText += line.substr(savedHeaderLine.size()) + "\n";
      continue;
    }
    const std::string t = trim(line);
    // The first blank line or command ends the header and is kept untrimmed, since `type` and
    // `text` need their blanks. Lines with '#' after that point are ordinary comments, even one
    // like "# round 2".
    if (t.empty() || t[0] != '#') {
      held = std::move(line);
      break;
    }
    if (auto error = parseHeaderLine(t)) return error;
  }
  if (auto error = lineTooLong()) return error;
  // Parsed only now, when all the lines are together, because fromText takes the save text as a
  // whole.
  if (!savedText.empty()) {
    std::string error;
    header->saved = fromText(savedText, error);
    // Said at the first of their lines; the fault names the line among them.
    if (!header->saved)
      return ScriptError{savedLine, formatMessage(tr("the records and keys in the recording's "
                                                     "header: %s"),
                                                  error.c_str())};
  }
  return std::nullopt;
}

// `line` is trimmed and starts with '#'. Words that are not there stay empty, and the branches use
// this to check how many there are: "# round 3 4" fills `b`, so it misses the round branch and
// ends as a fault. An unknown key is a fault too and is not skipped.
std::optional<ScriptError> ScriptReader::Impl::parseHeaderLine(const std::string& line) {
  std::istringstream words(line.substr(1));
  std::string key, a, b, extra;
  words >> key >> a >> b >> extra;
  RecordingHeader& h = *header;
  if (key == "program" && !a.empty()) {
    // The program's name is the whole rest of the line, blanks included, so it is cut from the
    // line and not taken from `a`; 7 is the length of "program".
    h.program = trim(std::string_view(line).substr(line.find("program") + 7));
  } else if (key == "rules" && b.empty()) {
    const auto n = parseCount(a);
    if (!n || *n < 1 || *n > 1'000'000)
      return fault(formatMessage(tr("'# rules' needs a rules version, a whole number from 1, not "
                                    "'%s'"),
                                 printableExcerpt(a).c_str()));
    h.rules = static_cast<int>(*n);
  } else if (key == "round" && b.empty()) {
    const auto n = parseCount(a);
    // This range also lets takeRecordedSettings narrow the round to 16 bits without loss.
    if (!n || *n < 1 || *n > 5)
      return fault(formatMessage(tr("'# round' needs a round from 1 to 5, not '%s'"),
                                 printableExcerpt(a).c_str()));
    h.firstRound = static_cast<int>(*n);
  } else if (key == "practice" && a.empty()) {
    h.practice = true;
  } else if (key == "data" && !b.empty() && extra.empty()) {
    if (std::find(recordedDataFiles.begin(), recordedDataFiles.end(), a) == recordedDataFiles.end())
      return fault(formatMessage(tr("'# data' names DEDO.BIN or teclaint.bin, not '%s'"),
                                 printableExcerpt(a).c_str()));
    const auto hash = parseHash(b);
    if (!hash)
      return fault(formatMessage(tr("a data file's hash is 16 hex digits, not '%s'"),
                                 printableExcerpt(b).c_str()));
    h.dataFiles.emplace_back(a, *hash);
  } else {
    return fault(formatMessage(tr("not a line of a recording's header: '%s'"),
                               printableExcerpt(line).c_str()));
  }
  return std::nullopt;
}

std::optional<ScriptError> ScriptReader::Impl::parseLine(const std::string& raw) {
  std::string command, argument;
  {
    const std::string t = trim(raw);
    // Stands before the test for `end`, so blank lines and comments may still follow a recording's
    // end.
    if (t.empty() || t[0] == '#') return std::nullopt;
    const auto space = t.find_first_of(" \t");
    command = t.substr(0, space);
    if (space != std::string::npos) argument = t.substr(space + 1);
  }
  if (sawEnd) return fault(tr("nothing may follow 'end'"));
  const auto entry = std::find_if(std::begin(commands), std::end(commands),
                                  [&](const CommandEntry& c) { return c.name == command; });
  if (entry == std::end(commands))
    return fault(formatMessage(tr("unknown command '%s'"), printableExcerpt(command).c_str()));
  if (entry->takes == Takes::restOfLine) {
    // Taken from the raw line again, as the trimmed copy has lost its trailing blanks. `type a #
    // b` types five characters, while `wait 5 # b` is cut to "5" in the other branch.
    argument = restOfLine(raw, command);
  } else {
    if (auto hash = argument.find('#'); hash != std::string::npos) argument.resize(hash);
    argument = trim(argument);
  }
  if (entry->takes == Takes::nothing && !argument.empty())
    return fault(formatMessage(tr("'%s' takes nothing, not '%s'"), command.c_str(),
                               printableExcerpt(argument).c_str()));
  return entry->parse(*this, {command, std::move(argument)});
}

ScriptReader::ScriptReader(std::unique_ptr<std::istream> in)
    : impl_(std::make_unique<Impl>(std::move(in))) {}

// Defined here, where Impl is a complete type, as the unique_ptr needs to destroy it.
ScriptReader::~ScriptReader() = default;

// Reads the header on the first call, so it may set the error as well. next() calls it too, and
// the two can therefore be called in either order.
const std::optional<RecordingHeader>& ScriptReader::recording() {
  if (!impl_->headerRead && !error_) error_ = impl_->readHeader();
  return impl_->header;
}

// Returns nothing both at the end and on a fault; the caller tells them apart with failed(). One
// call may read many lines, as comments and waits queue no action.
std::optional<ScriptAction> ScriptReader::next() {
  Impl& s = *impl_;
  recording();
  while (s.pending.empty() && !error_) {
    if (s.finished) return std::nullopt;
    std::string raw;
    if (!s.nextLine(raw)) {
      if ((error_ = s.lineTooLong())) break;
      // A recording must have its `end` line, or a file broken off in the middle would replay as
      // if the game had stopped there. A plain script may simply run out.
      if (s.header && !s.sawEnd) {
        error_ = s.fault(tr("the recording is cut short: it has no 'end' line"));
        break;
      }
      // The script has run out: the program ends as if the window were closed.
      s.pending.push_back({s.now, ScriptAction::Kind::Quit, 0, 0, {}, 0, 0});
      s.finished = true;
      break;
    }
    error_ = s.parseLine(raw);
    if (!error_ && s.now > maxScriptUnit) {
      error_ =
          s.fault(formatMessage(tr("the script runs past %d hours of game time"), maxScriptHours));
    }
  }
  // Tested before the queue is used, so actions that a faulty line had already added are dropped.
  if (error_) return std::nullopt;
  ScriptAction a = std::move(s.pending.front());
  s.pending.pop_front();
  return a;
}

// Reads everything at once, where ScriptReader goes action by action. `error` is written only when
// the result is empty.
std::optional<Script> parseScript(const std::string& text, ScriptError& error) {
  ScriptReader reader(std::make_unique<std::istringstream>(text));
  Script script;
  script.recording = reader.recording();
  while (auto a = reader.next()) {
    if (a->kind == ScriptAction::Kind::Quit && a->line == 0) {
      script.endUnit = a->unit;
    } else {
      script.actions.push_back(std::move(*a));
    }
  }
  if (reader.failed()) {
    error = reader.error();
    return std::nullopt;
  }
  return script;
}

}  // namespace host
