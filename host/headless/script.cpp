// Parsing headless scripts: commands, key names and typed text into timed actions.
#include "host/headless/script.h"

#include <array>
#include <charconv>
#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>

#include "host/headless/printable_excerpt.h"
#include "host/keyboard.h"
#include "host/machine.h"
#include "host/messages.h"

namespace host {
namespace {

// A key scripts call by name; `typed` is the value its press carries, 0 for none.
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

// resolveKey searches this table before anything else and keyHelp lists it in this order, so a key
// added here is both accepted and documented.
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
  // 0 means that no key types the character; callers test for it.
  uint8_t scanCode = 0;
  bool shift = false;
};

// Covers the characters of `type`. Letters of either case share a key: 'a' and 'A' both give 30,
// the second with shift. A byte outside ASCII matches nothing and gives scan code 0.
TypedKey keyForCharacter(char c) {
  if (c >= 'a' && c <= 'z') return {letterCodes[c - 'a'], false};
  if (c >= 'A' && c <= 'Z') return {letterCodes[c - 'A'], true};
  // The digit row runs 1 to 9 and then 0, so '1' is 2, '9' is 10 and '0' follows at 11.
  if (c >= '1' && c <= '9') return {static_cast<uint8_t>(2 + (c - '1')), false};
  if (c == '0') return {11, false};
  // In the order of the digit row, so the index gives the key: '#' is at 2, hence code 4, the key
  // of '3'; ')' is at 9, hence 11, the key of '0'.
  constexpr std::string_view shiftedDigits = "!@#$%^&*()";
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

// Tries names, then single characters, then function keys, then numbers. The order matters: "1"
// must be taken as a digit key (scan code 2) before the number parser could read it as scan code
// 1, which is written "01". Capitals are not accepted. Scan code 0 means no such key.
ResolvedKey resolveKey(const std::string& key) {
  for (const NamedKey& k : namedKeys) {
    if (k.name == key) return {k.scanCode, k.typed};
  }
  if (key.size() == 1) {
    const char c = key[0];
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
      return {keyForCharacter(c).scanCode, static_cast<uint16_t>(c)};
  }
  // "f" alone was taken above as the letter. "f1" gives 59 and "f10" 68; "f11" is out of range and
  // falls through to the number parser, which refuses it.
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'f') {
    int n = 0;
    auto [p, ec] = std::from_chars(key.data() + 1, key.data() + key.size(), n);
    if (ec == std::errc() && p == key.data() + key.size() && n >= 1 && n <= 10) {
      return {static_cast<uint8_t>(58 + n), 0};
    }
  }
  int code = 0;
  auto [p, ec] = std::from_chars(key.data(), key.data() + key.size(), code);
  // The parser must have used the whole text, so "12x" is refused. A key given by number carries
  // no typed value, even where its name would.
  if (ec == std::errc() && p == key.data() + key.size() && code >= 1 && code <= 127) {
    return {static_cast<uint8_t>(code), 0};
  }
  return {};
}

// An empty text, a sign, trailing characters or a number above the cap all give nullopt. The cap
// bounds how far one command can move the clock.
std::optional<uint64_t> parseCount(std::string_view s) {
  uint64_t n = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (ec != std::errc() || p != s.data() + s.size() || n > 100'000'000) return std::nullopt;
  return n;
}

// The name becomes a file name in the output folder. Without slashes it cannot name another
// folder, and refusing a leading dot rules out "." and "..".
bool validSnapshotName(const std::string& name) {
  if (name.empty() || name.size() > 100 || name[0] == '.') return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

// '\r' counts as a blank, so scripts with CRLF line ends parse like the others.
std::string trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return std::string(s.substr(first, last - first + 1));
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
  std::string wrapped, line;
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    // The 1 is the blank before the word: a line of 84 takes a word of 5, making 90, but not one
    // of 6. A word is never split.
    if (!line.empty() && line.size() + 1 + word.size() > 90) {
      wrapped += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  return wrapped + line;
}

uint8_t scanCodeForKey(const std::string& key) {
  return resolveKey(key).scanCode;
}

// Walks the lines with a virtual clock, `now`, that starts at 0 and only moves forward, which
// keeps the actions in time order without sorting. The first fault ends the parse and returns
// nullopt, dropping the actions gathered so far.
std::optional<Script> parseScript(const std::string& text, ScriptError& error) {
  Script script;
  uint64_t now = 0;
  // Stamps the action with the clock as it stands, so callers add first and advance `now`
  // afterwards.
  auto add = [&](ScriptAction::Kind kind, uint8_t code = 0, uint16_t typed = 0,
                 std::string name = {}) {
    script.actions.push_back({now, kind, code, typed, std::move(name)});
  };
  std::istringstream in(text);
  std::string raw;
  int lineNumber = 0;
  while (std::getline(in, raw)) {
    ++lineNumber;
    auto fail = [&](std::string message) {
      error = {lineNumber, std::move(message)};
      return std::nullopt;
    };
    std::string line = raw;
    std::string command, argument;
    {
      const std::string t = trim(line);
      if (t.empty() || t[0] == '#') continue;
      const auto space = t.find_first_of(" \t");
      // With no blank in the line `space` is npos, which makes the whole line the command and
      // leaves the argument empty.
      command = t.substr(0, space);
      if (space != std::string::npos) argument = t.substr(space + 1);
    }
    if (command == "type") {
      // The text is everything after "type" and one blank, trailing blanks included; a '#'
      // in it is typed, not a comment.
      std::string_view rest(raw);
      if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
      // Works on the raw line, as trimming would lose trailing blanks. Only blanks can precede the
      // command, so the first "type" found is the command itself.
      rest.remove_prefix(rest.find("type") + 4);
      if (!rest.empty()) rest.remove_prefix(1);
      for (char c : rest) {
        const TypedKey k = keyForCharacter(c);
        if (k.scanCode == 0)
          return fail(formatMessage(tr("cannot type the character '%s'"),
                                    printableExcerpt({&c, 1}).c_str()));
        // Shift goes down before the key and up after it. "A" from unit 0 gives shift and key down
        // at 0, both up one tick later, and the next character starts at two ticks.
        if (k.shift) add(ScriptAction::Kind::KeyDown, leftShift);
        add(ScriptAction::Kind::KeyDown, k.scanCode, static_cast<uint8_t>(c));
        now += unitsPerTick;
        add(ScriptAction::Kind::KeyUp, k.scanCode);
        if (k.shift) add(ScriptAction::Kind::KeyUp, leftShift);
        now += unitsPerTick;
      }
      continue;
    }
    // Comments are cut only here, after `type` has been dealt with, because a '#' there is text.
    if (auto hash = argument.find('#'); hash != std::string::npos) argument.resize(hash);
    argument = trim(argument);
    if (command == "wait" || command == "units") {
      const auto n = parseCount(argument);
      if (!n)
        return fail(formatMessage(tr("'%s' needs a whole number, not '%s'"), command.c_str(),
                                  printableExcerpt(argument).c_str()));
      now += command == "wait" ? *n * unitsPerTick : *n;
    } else if (command == "down" || command == "up" || command == "tap") {
      const ResolvedKey k = resolveKey(argument);
      if (k.scanCode == 0)
        return fail(formatMessage(tr("unknown key '%s'"), printableExcerpt(argument).c_str()));
      if (command == "up") {
        add(ScriptAction::Kind::KeyUp, k.scanCode);
      } else {
        // Neither `down` nor `up` moves the clock, so keys pressed on successive lines share a
        // unit and can be held together.
        add(ScriptAction::Kind::KeyDown, k.scanCode, k.typed);
        if (command == "tap") {
          // The clock stays at the release: a second `tap` presses its key in that same unit,
          // after the release in the list. `type` leaves a tick between keys instead.
          now += unitsPerTick;
          add(ScriptAction::Kind::KeyUp, k.scanCode);
        }
      }
    } else if (command == "snap" || command == "state") {
      if (!validSnapshotName(argument)) {
        return fail(
            formatMessage(tr("snapshot names are letters, digits, '_', '-' and '.', not '%s'"),
                          printableExcerpt(argument).c_str()));
      }
      add(command == "snap" ? ScriptAction::Kind::Snap : ScriptAction::Kind::State, 0, 0, argument);
    } else if (command == "hid") {
      const auto usage = parseCount(argument);
      // Usage 0 is accepted, unlike scan code 0; the upper limit lets the code fit the action's
      // 8-bit field.
      if (!usage || *usage > 255) {
        return fail(formatMessage(tr("'hid' needs a USB usage code 0-255, not '%s'"),
                                  printableExcerpt(argument).c_str()));
      }
      add(ScriptAction::Kind::UsageDown, static_cast<uint8_t>(*usage));
      now += unitsPerTick;
      add(ScriptAction::Kind::UsageUp, static_cast<uint8_t>(*usage));
    } else if (command == "quit") {
      // Parsing goes on after `quit`, so later lines are still checked and still add actions.
      add(ScriptAction::Kind::Quit);
    } else {
      return fail(formatMessage(tr("unknown command '%s'"), printableExcerpt(command).c_str()));
    }
  }
  // Waits after the last action count: "tap a" then "wait 5" ends at six ticks, though the last
  // action is at one.
  script.endUnit = now;
  return script;
}

}  // namespace host
