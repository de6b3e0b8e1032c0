// SPDX-License-Identifier: GPL-3.0-or-later
// The player's settings of the window (and of the page): how it opens, sounds and looks, and
// whether records and keys are kept. They last between runs as lines of `name=value` text
// (the settings file, the page's local storage); the command line overrides them for a run.
#pragma once

#include <bitset>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/present/look.h"

namespace host {

struct Settings {
  // Window size: 320 x 240 times this, a 4:3 picture; 0 for the size it last had, or else
  // the largest that fits the display. Never larger than the display's usable area.
  int scale = 0;
  bool fullscreen = false;
  int volume = 100;  // 0 to 100; 100 is the speaker's full level
  bool mute = false;
  bool focusPause = true;  // the virtual clock stops while the window has no focus
  Look look = Look::Plain;
  Scaling scaling = Scaling::Sharp;
  bool vsync = true;
  bool save = false;  // records and keys kept between runs
  // The hall of fame each championship played to its end is sent to: its address (http://
  // or https://), empty for none. Nothing is ever sent unless the player chose one.
  std::string hall;
  ScreenshotSize screenshot = ScreenshotSize::Native;
  // Where the window was when the settings were last kept; a width of 0 for nowhere.
  int windowX = 0, windowY = 0, windowWidth = 0, windowHeight = 0;
};

// Every setting, in the order the text lists them.
enum class Setting : uint8_t {
  scale,
  fullscreen,
  volume,
  mute,
  focusPause,
  look,
  scaling,
  vsync,
  save,
  screenshot,
  windowX,
  windowY,
  windowWidth,
  windowHeight,
  hall,
};
inline constexpr size_t settingCount = static_cast<size_t>(Setting::hall) + 1;
using SettingSet = std::bitset<settingCount>;

// A setting's name in the text.
std::string_view settingName(Setting setting);

// What a change of a setting does while the program runs.
enum class SettingEffect : uint8_t {
  atStart,     // nothing until the next start
  eachStep,    // read at each of the game's steps
  sound,       // the sound's level, at once
  fullscreen,  // full screen, at once
  view,        // how the picture is shown, at once
};
SettingEffect effectOf(Setting setting);

// The settings the options show, in their order, each with its label and, where it has one,
// the line said under the menu while it is chosen (English, translated where shown).
struct OptionRow {
  Setting setting;
  const char* label;
  const char* note = nullptr;
  bool windowOnly = false;  // nothing the page can change (the browser presents on its own)
};
std::vector<OptionRow> optionRows();
// A setting moved one step in the options: a number by its step up (`by` 1) or down (-1), a
// yes or no switched, a choice to the next (or the one before); false for a number chosen
// with Enter (`by` 0), which moves nothing.
bool stepSetting(Settings& settings, Setting setting, int by);
// A setting's value as the options show it, in the user's language.
std::string shownValue(const Settings& settings, Setting setting);

// How a setting is given on the command line for one run: a flag alone that sets a yes or no
// to `flagSets`, or an option with an argument (a whole number from `low` to `high`, or the
// name of a choice).
struct SettingOption {
  Setting setting;
  const char* flag;      // "--volume"
  const char* argument;  // its name in the help ("N"); null for a flag alone
  const char* help;      // English, translated where shown
  bool flagSets = true;
  int low = 0, high = 0;
  bool text = false;  // its argument is text of its own (an address), not a number
};
// The settings the command line takes, in the settings' order.
std::vector<SettingOption> settingOptions();
// The names a choice's setting takes, in their order; none for another kind.
std::vector<std::string_view> choiceNames(Setting setting);
// Takes `text` into `settings` as the settings' text would; false when it cannot.
bool takeSettingText(Settings& settings, Setting setting, std::string_view text);
// Why a setting of text cannot take `text`, in the user's language; nothing when it can.
std::optional<std::string> settingTextFault(Setting setting, std::string_view text);

// The settings as text, one `name=value` line each, after a comment that says what it is:
// every setting, or those of `only` (a file holds the ones a player chose, so that the rest
// follow their defaults, as a default the program is started with).
std::string settingsText(const Settings& settings);
std::string settingsText(const Settings& settings, const SettingSet& only);

// A line of the text that could not be taken: its number (from 1) and why, in the user's
// language.
struct SettingsFault {
  int line = 0;
  std::string reason;
};

// Reads `text` into `settings`: every line it understands, whatever the others hold (a
// setting named twice: the last). Comments start with # or ;. Returns the lines left out.
// `named`, if given, gets the settings the text gave.
std::vector<SettingsFault> readSettingsText(std::string_view text, Settings& settings,
                                            SettingSet* named = nullptr);

// `into` with the settings of `changed` taken from `from`: what a player changed in a run,
// put into what was kept before it, so a setting given on the command line for the run is
// never kept.
void takeSettings(Settings& into, const Settings& from, const SettingSet& changed);

}  // namespace host
