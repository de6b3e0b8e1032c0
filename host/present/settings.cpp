// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/present/settings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <span>
#include <type_traits>
#include <variant>

#include "host/machine/messages.h"
#include "host/machine/printable_excerpt.h"
#include "host/present/hall_address.h"

namespace host {
namespace {

// Drives the player's settings from one constant table, `entries`: their text, the options menu
// and the command line. An entry ties a Setting to its name and to a Kind, a variant that points
// to the Settings member and holds the rule for its values; `take`, `textOf` and `stepSetting`
// visit it to read, write or move the value. Text goes line by line from `readSettingsText`
// through `readLine`, `entryNamed` and `take`, and `settingsText` writes it back through `textOf`.
// Lookups by Setting index the table directly, so an entry must stand at its enumerator's
// position.
struct WholeNumber {
  int Settings::*member;
  int low, high;
  int step = 1;  // in the options
};
struct YesNo {
  bool Settings::*member;
};
// A setting that holds one of a table's rows: a row's `value` is stored, its `name` is what the
// text uses and its `label` what the options show, translated.
template <class Value, class Table>
struct OneOf {
  Value Settings::*member;
  const Table* table;
};
// Text of its own, checked by `fault` (empty text: none chosen); the options show it as
// `shown` makes it in so many columns.
struct Text {
  std::string Settings::*member;
  // Gives the reason a text is refused, or nothing when it can be taken; `take` does not call it
  // for an empty text.
  std::optional<std::string> (*fault)(std::string_view);
  std::string (*shown)(std::string_view, size_t);
};
using Kind = std::variant<WholeNumber, YesNo, OneOf<Look, decltype(looks)>,
                          OneOf<Scaling, decltype(scalings)>,
                          OneOf<ScreenshotSize, decltype(screenshotSizes)>, Text>;

// No flag on the command line.
constexpr SettingOption noFlag{Setting::scale, nullptr, nullptr, nullptr};

// An aggregate filled in field order, so a row of `entries` may stop early and take the defaults
// for the rest. The window's place and size give only a Kind: they stay out of the options and
// have no flag.
struct Entry {
  Setting setting;
  // Kept in lowercase with dashes, the form `entryNamed` brings a written name to before it
  // compares.
  std::string_view name;
  Kind kind;
  SettingEffect effect = SettingEffect::atStart;
  // In the options: its row (from 0) and label; -1 for none.
  int optionsRow = -1;
  const char* label = nullptr;
  // On the command line, for one run; no flag for none. A yes or no has its flag both
  // ways, so that a run can undo whatever the settings file holds without an editor.
  SettingOption option = noFlag;
  SettingOption opposite = noFlag;
  // In the window's options only: the page has no use for it.
  bool windowOnly = false;
  // In the options, under the menu while its row is chosen; none for the usual hint.
  const char* note = nullptr;
};

// The columns of a value in the options.
constexpr size_t shownColumns = 9;

// A flag alone on the command line, and an option with an argument.
constexpr SettingOption flag(Setting setting, const char* name, const char* help,
                             bool sets = true) {
  // The null argument marks a flag that stands alone. `sets` is the value it gives: --windowed
  // passes false and so turns `fullscreen` off.
  return {setting, name, nullptr, help, sets};
}
constexpr SettingOption option(Setting setting, const char* name, const char* argument,
                               const char* help, int low = 0, int high = 0) {
  // The range is the command line's own and may be narrower than the Kind's: --scale takes 1 to
  // 12, while the text may also hold 0. A choice leaves both at 0.
  return {setting, name, argument, help, true, low, high};
}

// A window this far off any display, or this large, is nothing a window manager gave.
constexpr int farthestPlace = 100000;

// In the order of Setting.
constexpr std::array<Entry, settingCount> entries{{
    {Setting::scale, "scale", WholeNumber{&Settings::scale, 0, 12}, SettingEffect::atStart, -1,
     nullptr,
     option(Setting::scale, "--scale", "N",
            translatedWhereShown(
                "Window size: 320x240 times N (1-12; default: the largest that fits)"),
            1, 12)},
    {Setting::fullscreen, "fullscreen", YesNo{&Settings::fullscreen}, SettingEffect::fullscreen, 2,
     translatedWhereShown("Full screen"),
     flag(Setting::fullscreen, "--fullscreen",
          translatedWhereShown("Start in full screen (F11 or Alt+Enter toggles)")),
     flag(Setting::fullscreen, "--windowed", translatedWhereShown("Start in a window"), false)},
    {Setting::volume, "volume", WholeNumber{&Settings::volume, 0, 100, 10}, SettingEffect::sound, 0,
     translatedWhereShown("Volume"),
     option(Setting::volume, "--volume", "N",
            translatedWhereShown("Sound volume N, 0 to 100 (default 100)"), 0, 100)},
    {Setting::mute, "mute", YesNo{&Settings::mute}, SettingEffect::sound, 1,
     translatedWhereShown("Sound muted"),
     flag(Setting::mute, "--mute", translatedWhereShown("No sound")),
     flag(Setting::mute, "--no-mute", translatedWhereShown("Sound on, though the options muted it"),
          false)},
    {Setting::focusPause, "focus-pause", YesNo{&Settings::focusPause}, SettingEffect::eachStep, 5,
     translatedWhereShown("Pause in the background"),
     flag(Setting::focusPause, "--no-focus-pause",
          translatedWhereShown("Keep the game running while the window is in the background"),
          false),
     flag(Setting::focusPause, "--focus-pause",
          translatedWhereShown("Pause the game while the window is in the background (the "
                               "default)"))},
    {Setting::look, "look", OneOf<Look, decltype(looks)>{&Settings::look, &looks},
     SettingEffect::view, 4, translatedWhereShown("Look"),
     option(
         Setting::look, "--look", translatedWhereShown("LOOK"),
         translatedWhereShown("plain (default), crt: scanlines, a light mask and a slight glow, or "
                              "crt-strong: the same as a television shows it"))},
    {Setting::scaling, "scaling", OneOf<Scaling, decltype(scalings)>{&Settings::scaling, &scalings},
     SettingEffect::view, 3, translatedWhereShown("Scaling"),
     option(Setting::scaling, "--scaling", translatedWhereShown("MODE"),
            translatedWhereShown(
                "Enlarge: sharp (default), exact (black borders) or fill (stretched)"))},
    {Setting::vsync, "vsync", YesNo{&Settings::vsync}, SettingEffect::atStart, 6,
     translatedWhereShown("Vertical sync"),
     flag(Setting::vsync, "--no-vsync",
          translatedWhereShown("Show each picture at once, not on the display's refresh"), false),
     flag(Setting::vsync, "--vsync",
          translatedWhereShown("Show each picture on the display's refresh (the default)")),
     true},
    {Setting::save, "save", YesNo{&Settings::save}, SettingEffect::atStart, 8,
     translatedWhereShown("Keep records and keys")},
    {Setting::screenshot, "screenshot",
     OneOf<ScreenshotSize, decltype(screenshotSizes)>{&Settings::screenshot, &screenshotSizes},
     SettingEffect::eachStep, 7, translatedWhereShown("Screenshots")},
    {Setting::windowX, "window-x", WholeNumber{&Settings::windowX, -farthestPlace, farthestPlace}},
    {Setting::windowY, "window-y", WholeNumber{&Settings::windowY, -farthestPlace, farthestPlace}},
    {Setting::windowWidth, "window-width", WholeNumber{&Settings::windowWidth, 0, farthestPlace}},
    {Setting::windowHeight, "window-height",
     WholeNumber{&Settings::windowHeight, 0, farthestPlace}},
    {Setting::hall, "hall", Text{&Settings::hall, hallAddressFault, shortHallAddress},
     SettingEffect::atStart, 9, translatedWhereShown("Hall of fame"),
     SettingOption{Setting::hall, "--hall", "URL",
                   translatedWhereShown(
                       "Send each championship played to its end to the hall of fame at URL"),
                   true, 0, 0, true},
     noFlag, false, translatedWhereShown("Sent: the game's keys and name only")},
}};

std::string_view trimmed(std::string_view s) {
  // The carriage return counts as blank, so text with CR LF line ends reads the same:
  // `readSettingsText` splits at the line feed alone.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// A value may be quoted, as other writers of this format quote text.
std::string_view unquoted(std::string_view s) {
  // Two characters at least, so that a lone quote is not taken as both the opening and the closing
  // one. One matching pair comes off, with no escapes: "on" in quotes gives on, while a double
  // quote closed by a single one stays as written.
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
    return s.substr(1, s.size() - 2);
  }
  return s;
}

std::string lowercase(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
    // Letters A to Z alone are changed, whatever the locale, so the bytes of UTF-8 text pass
    // through untouched.
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  });
  return out;
}

// The name as written, or with underscores for its dashes.
const Entry* entryNamed(std::string_view name) {
  std::string key = lowercase(name);
  // Focus_Pause becomes focus-pause and finds its entry.
  std::replace(key.begin(), key.end(), '_', '-');
  for (const Entry& e : entries) {
    if (e.name == key) return &e;
  }
  return nullptr;
}

// A value as the text writes it, or as the options show it (`shown`: in the user's language).
std::string textOf(const Settings& s, const Kind& kind, bool shown = false) {
  // The form that is not `shown` must be one that `take` reads back, so it keeps to true, false
  // and the rows' names and is never translated.
  return std::visit(
      [&s, shown](const auto& k) -> std::string {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, WholeNumber>) {
          return std::to_string(s.*k.member);
        } else if constexpr (std::is_same_v<K, YesNo>) {
          if (shown) return s.*k.member ? tr("on") : tr("off");
          return s.*k.member ? "true" : "false";
        } else if constexpr (std::is_same_v<K, Text>) {
          // An empty text is written as nothing after the equals sign, which `take` reads as none
          // chosen; the word for none is for the options alone.
          if (!shown) return s.*k.member;
          return (s.*k.member).empty() ? std::string(tr("none"))
                                       : k.shown(s.*k.member, shownColumns);
        } else {
          const auto& row = choiceOf(*k.table, s.*k.member);
          return shown ? std::string(tr(row.label)) : std::string(row.name);
        }
      },
      kind);
}

// Takes `value` into `s`; when it cannot, what the setting takes.
std::optional<std::string> take(Settings& s, const Kind& kind, std::string_view value) {
  // The member is written only once the value has passed its check, so a refused value leaves `s`
  // as it was.
  return std::visit(
      [&s, value](const auto& k) -> std::optional<std::string> {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, WholeNumber>) {
          int n = 0;
          const char* end = value.data() + value.size();
          const auto [stop, ec] = std::from_chars(value.data(), end, n);
          // from_chars stops at the first character that is no digit, so the whole value must have
          // been used: 50 is taken, 50% is not. A number too large for an int comes back as an
          // error, and one out of range is refused rather than clamped: a volume of 101 changes
          // nothing.
          if (ec == std::errc() && stop == end && !value.empty() && n >= k.low && n <= k.high) {
            s.*k.member = n;
            return std::nullopt;
          }
          return formatMessage(tr("a whole number from %d to %d"), k.low, k.high);
        } else if constexpr (std::is_same_v<K, YesNo>) {
          const std::string word = lowercase(value);
          for (const char* yes : {"true", "on", "yes", "1"}) {
            if (word == yes) {
              s.*k.member = true;
              return std::nullopt;
            }
          }
          for (const char* no : {"false", "off", "no", "0"}) {
            if (word == no) {
              s.*k.member = false;
              return std::nullopt;
            }
          }
          return std::string(tr("true or false"));
        } else if constexpr (std::is_same_v<K, Text>) {
          std::optional<std::string> fault;
          // Empty text skips the check, so that a line with nothing after the equals sign can
          // clear an address.
          if (!value.empty() && (fault = k.fault(value))) return fault;
          s.*k.member = std::string(value);
          return std::nullopt;
        } else {
          std::string names;
          for (const auto& row : *k.table) {
            // Only the value is lowercased, so a row's name must be in lowercase to be found.
            if (lowercase(value) == row.name) {
              s.*k.member = row.value;
              return std::nullopt;
            }
            // The names are gathered during the search, so that when no row matches the message
            // can list them all.
            names += (names.empty() ? "" : ", ") + std::string(row.name);
          }
          return formatMessage(tr("one of %s"), names.c_str());
        }
      },
      kind);
}

// Why a line is left out, or nothing when it was taken (or holds nothing); a setting taken
// goes into `named`.
std::optional<std::string> readLine(std::string_view line, Settings& s, SettingSet& named) {
  line = trimmed(line);
  // Blank lines and comments count as taken: they give no fault and name no setting.
  if (line.empty() || line.front() == '#' || line.front() == ';') return std::nullopt;
  // The first equals sign splits the line, so a value may hold others: hall=a=b offers a=b as the
  // value.
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    return formatMessage(tr("not a setting (name=value): %s"), printableExcerpt(line).c_str());
  }
  const std::string_view name = trimmed(line.substr(0, equals));
  const Entry* entry = entryNamed(name);
  if (!entry) return formatMessage(tr("no setting is named %s"), printableExcerpt(name).c_str());
  // Blanks go before the quotes do, so those inside the quotes stay part of the value.
  const std::string_view value = unquoted(trimmed(line.substr(equals + 1)));
  if (auto takes = take(s, entry->kind, value)) {
    // A text's check says all of what is wrong with it.
    if (std::holds_alternative<Text>(entry->kind)) {
      return std::string(entry->name) + ": " + *takes;
    }
    return formatMessage(tr("%s takes %s, not %s"), std::string(entry->name).c_str(),
                         takes->c_str(), printableExcerpt(value).c_str());
  }
  // Marked only after the value was taken: a setting whose every line was refused does not count
  // as given.
  named.set(static_cast<size_t>(entry->setting));
  return std::nullopt;
}

}  // namespace

std::string_view settingName(Setting setting) {
  // The enumerator is the index: Setting::volume is 2 and names the third entry.
  return entries[static_cast<size_t>(setting)].name;
}

SettingEffect effectOf(Setting setting) {
  return entries[static_cast<size_t>(setting)].effect;
}

std::vector<OptionRow> optionRows() {
  std::vector<const Entry*> shown;
  for (const Entry& e : entries) {
    // A row of -1 keeps a setting out of the menu, as for the scale and the window's place.
    if (e.optionsRow >= 0) shown.push_back(&e);
  }
  // The table follows Setting's order and the menu its own: volume is the third entry but has row
  // 0.
  std::sort(shown.begin(), shown.end(),
            [](const Entry* a, const Entry* b) { return a->optionsRow < b->optionsRow; });
  std::vector<OptionRow> rows;
  for (const Entry* e : shown) rows.push_back({e->setting, e->label, e->note, e->windowOnly});
  return rows;
}

bool stepSetting(Settings& s, Setting setting, int by) {
  return std::visit(
      [&s, by](const auto& k) {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, WholeNumber>) {
          // Enter moves no number, and false tells the caller that nothing was done.
          if (by == 0) return false;
          // A step stops at the ends of the range: a volume of 95 goes up to 100, not 105. The
          // result is true even when the value was already at its end.
          s.*k.member = std::clamp(s.*k.member + by * k.step, k.low, k.high);
        } else if constexpr (std::is_same_v<K, Text>) {
          return false;  // chosen on the command line or in the settings' text
        } else if constexpr (std::is_same_v<K, YesNo>) {
          // Switched whichever way `by` points, Enter included.
          s.*k.member = !(s.*k.member);
        } else {
          const auto& table = *k.table;
          const size_t n = table.size();
          // Looks for the row in use; the bound on `i` ends the search at the table's end should
          // no row hold the value.
          size_t i = 0;
          while (i < n && table[i].value != s.*k.member) ++i;
          // Goes round at both ends: with 3 rows, one back from row 0 is (0 + 3 + 2) % 3 = 2, the
          // last. Adding n - 1 in place of -1 keeps the unsigned sum from wrapping below zero.
          // Enter, with `by` 0, moves on to the next row.
          s.*k.member = table[(i + n + (by < 0 ? n - 1 : 1)) % n].value;
        }
        return true;
      },
      entries[static_cast<size_t>(setting)].kind);
}

std::vector<SettingOption> settingOptions() {
  std::vector<SettingOption> options;
  for (const Entry& e : entries) {
    // `noFlag` has a null flag, which is how an entry without one is told apart. An opposite comes
    // right after its own option.
    if (e.option.flag) options.push_back(e.option);
    if (e.opposite.flag) options.push_back(e.opposite);
  }
  return options;
}

std::vector<std::string_view> choiceNames(Setting setting) {
  return std::visit(
      [](const auto& k) {
        std::vector<std::string_view> names;
        using K = std::decay_t<decltype(k)>;
        // Decided at compile time, because the other kinds have no `table` and the loop would not
        // compile for them; they give an empty list.
        if constexpr (!std::is_same_v<K, WholeNumber> && !std::is_same_v<K, YesNo> &&
                      !std::is_same_v<K, Text>) {
          for (const auto& row : *k.table) names.push_back(row.name);
        }
        return names;
      },
      entries[static_cast<size_t>(setting)].kind);
}

bool takeSettingText(Settings& settings, Setting setting, std::string_view text) {
  // `take` returns a reason only when it fails, so no reason means the text was taken.
  return !take(settings, entries[static_cast<size_t>(setting)].kind, text);
}

std::optional<std::string> settingTextFault(Setting setting, std::string_view text) {
  // The text is tried on settings that are then thrown away, so this check and the real taking
  // share one rule and the caller's settings stay untouched.
  Settings scratch;
  return take(scratch, entries[static_cast<size_t>(setting)].kind, text);
}

std::string shownValue(const Settings& s, Setting setting) {
  return textOf(s, entries[static_cast<size_t>(setting)].kind, true);
}

std::string settingsText(const Settings& settings) {
  // `set()` without arguments turns on every bit, so all settings are written.
  return settingsText(settings, SettingSet().set());
}

std::string settingsText(const Settings& settings, const SettingSet& only) {
  // Both lines start with #, so `readLine` passes over them when the text is read back.
  std::string text =
      "# caza's settings, as chosen in its options (F10) or here; the others follow the\n"
      "# defaults. A setting given on the command line holds for that run only.\n";
  // Written in the table's order, so the same settings give the same text whatever order they were
  // changed in.
  for (const Entry& e : entries) {
    if (!only.test(static_cast<size_t>(e.setting))) continue;
    text += std::string(e.name) + "=" + textOf(settings, e.kind) + "\n";
  }
  return text;
}

std::vector<SettingsFault> readSettingsText(std::string_view text, Settings& settings,
                                            SettingSet* named) {
  // Collected apart from `named`, which may be null; at the end it replaces what `named` held
  // rather than adding to it.
  SettingSet given;
  std::vector<SettingsFault> faults;
  int number = 0;
  while (!text.empty()) {
    ++number;
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // Without a line feed `end` is npos, the line is all that remains and the text is emptied,
    // which ends the loop. Otherwise the line feed goes too: a line of 6 characters removes 7.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (auto reason = readLine(line, settings, given)) {
      // A refused line is noted and the reading goes on, so one mistake does not cost the lines
      // after it.
      faults.push_back({number, std::move(*reason)});
    }
  }
  if (named) *named = given;
  return faults;
}

void takeSettings(Settings& into, const Settings& from, const SettingSet& changed) {
  for (const Entry& e : entries) {
    if (!changed.test(static_cast<size_t>(e.setting))) continue;
    // Each kind calls its pointer `member`, so one lambda copies them all. Values go over as they
    // stand, with no check of their range.
    std::visit([&](const auto& k) { into.*k.member = from.*k.member; }, e.kind);
  }
}

}  // namespace host
