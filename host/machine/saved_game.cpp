// SPDX-License-Identifier: GPL-3.0-or-later
// The saved records and keys as text, and back.
#include "host/machine/saved_game.h"

#include <charconv>
#include <set>
#include <sstream>
#include <string_view>

#include "host/machine/cp437.h"
#include "host/machine/messages.h"
#include "host/machine/printable_excerpt.h"

namespace host {
namespace {

// Writes a SavedGame as lines of text and reads such text back. toText puts out the header, the
// records and then the keys; fromText takes one line at a time, stops at the first fault and
// returns a game only once the whole text has passed. Both share the header, version and key
// labels below, so changing one makes older saves unreadable.
constexpr std::string_view header = "caza-save";
constexpr int formatVersion = 1;
constexpr std::array<std::string_view, SavedGame::controlKeys> keyLabels{"up",    "down", "left",
                                                                         "right", "fire", "pause"};

std::string nameAsUtf8(const std::string& name) {
  std::string out;
  // Where char is signed, a byte such as 0xA5 would be a negative number without the cast.
  for (const char c : name) appendUtf8(out, cp437ToUnicode(static_cast<uint8_t>(c)));
  return out;
}

// A name read back into code page 437: every character must be one of the page's printable
// ones, since that is all the record entry can have stored (a malformed byte decodes as
// U+FFFD, which the page has not).
std::optional<std::string> nameFromUtf8(std::string_view text) {
  std::string name;
  for (const char32_t c : decodeUtf8(text)) {
    const auto code = unicodeToCp437(c);
    if (!code) return std::nullopt;
    name += static_cast<char>(*code);
  }
  return name;
}

// Takes the next word and accepts it only if from_chars uses all of it and the result lies within
// min to max: "12x" stops before the x, "+5" is refused at its sign, and overflow sets ec.
bool readNumber(std::istringstream& in, long min, long max, long& value) {
  std::string word;
  if (!(in >> word)) return false;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  return ec == std::errc() && end == word.data() + word.size() && value >= min && value <= max;
}

}  // namespace

std::string toText(const SavedGame& saved) {
  std::ostringstream out;
  out << "# CAMPEONATO RURAL DE CAZA: the record table and the control keys\n";
  out << header << ' ' << formatVersion << '\n';
  for (int p = 0; p < SavedGame::positions; ++p) {
    out << "record " << p + 1 << ' ' << saved.scores[p];
    // An empty name leaves the line ending at the score, which fromText reads back as an empty
    // name.
    if (!saved.names[p].empty()) out << ' ' << nameAsUtf8(saved.names[p]);
    out << '\n';
  }
  for (int k = 0; k < SavedGame::controlKeys; ++k) {
    out << "key " << keyLabels[k] << ' ' << int{saved.keys[k]} << '\n';
  }
  return out.str();
}

std::optional<SavedGame> fromText(const std::string& text, std::string& error) {
  SavedGame saved;
  std::istringstream lines(text);
  std::string line;
  int lineNumber = 0, records = 0, keys = 0;
  bool headerSeen = false, anythingSeen = false;
  // A fault of one line quotes it, as it can be printed: a file may hold anything.
  const auto fault = [&](const std::string& what) {
    error = formatMessage(tr("line %d '%s': %s"), lineNumber, printableExcerpt(line).c_str(),
                          what.c_str());
    return std::nullopt;
  };
  // A fault of the whole file, found at its end.
  const auto fileFault = [&](const std::string& what) {
    error = anythingSeen ? formatMessage(tr("line %d: %s"), lineNumber, what.c_str())
                         : std::string(tr("empty"));
    return std::nullopt;
  };
  while (std::getline(lines, line)) {
    // Counted before blank and comment lines are skipped, so a message gives the line's real place
    // in the text.
    ++lineNumber;
    if (line.empty() || line[0] == '#') continue;
    anythingSeen = true;
    std::istringstream in(line);
    std::string word;
    in >> word;
    long value = 0;
    bool nameEndsTheLine = false;
    if (!headerSeen) {
      if (word != header) return fault(tr("not a caza save file"));
      if (!readNumber(in, 0, 1000, value) || value != formatVersion) {
        return fault(tr("a save format this caza does not know"));
      }
      headerSeen = true;
    } else if (word == "record") {
      if (records == SavedGame::positions) return fault(tr("more than six records"));
      if (!readNumber(in, 1, SavedGame::positions, value) || value != records + 1) {
        return fault(formatMessage(tr("expected record %d"), records + 1));
      }
      if (!readNumber(in, 0, INT16_MAX, value)) return fault(tr("a score must be 0 to 32767"));
      saved.scores[records] = static_cast<int16_t>(value);
      // The name is the rest of the line after one blank, blanks of its own included.
      const auto rest = in.tellg();
      // In "record 1 2995 PEPE" the score ends at offset 13, so `after` is " PEPE" and loses its
      // blank below. When the score ends the line, the stream is at its end and tellg gives -1.
      const std::string_view after =
          rest < 0 ? std::string_view{} : std::string_view(line).substr(static_cast<size_t>(rest));
      const auto name = nameFromUtf8(after.empty() ? after : after.substr(1));
      // The size is in code page bytes, so an Ñ counts once here though it takes two bytes in
      // UTF-8.
      if (!name || name->size() > SavedGame::nameLength) {
        return fault(tr("a name must be at most eight printable characters"));
      }
      saved.names[records++] = *name;
      nameEndsTheLine = true;
    } else if (word == "key") {
      if (keys == SavedGame::controlKeys) return fault(tr("more than six keys"));
      in >> word;
      // With nothing after "key", `word` still holds "key", which is no label, so that line fails
      // here too.
      if (word != keyLabels[keys])
        return fault(formatMessage(tr("expected key %s"), std::string(keyLabels[keys]).c_str()));
      if (!readNumber(in, 1, 127, value)) return fault(tr("a key must be a scan code, 1 to 127"));
      saved.keys[keys++] = static_cast<uint8_t>(value);
    } else {
      return fault(tr("unknown line"));
    }
    if (!nameEndsTheLine && (in >> word)) return fault(tr("more than the line should hold"));
  }
  // The first line with content either sets headerSeen or returns, so this is reached only when
  // there was none, and the error becomes "empty".
  if (!headerSeen) return fileFault(tr("not a caza save file"));
  if (records != SavedGame::positions) return fileFault(tr("six records are needed"));
  if (keys != SavedGame::controlKeys) return fileFault(tr("six keys are needed"));
  // A set drops repeats: with 16 given twice it holds five codes against the array's six.
  if (std::set<uint8_t>(saved.keys.begin(), saved.keys.end()).size() != saved.keys.size()) {
    return fileFault(tr("two controls share a key"));
  }
  return saved;
}

}  // namespace host
