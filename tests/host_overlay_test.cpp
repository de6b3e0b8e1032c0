// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: unit
// The host's overlay drawn over a picture: a notice along the top for two seconds of the
// virtual clock, wrapped to the picture's columns, and nothing below its lines touched; the
// options while they are open, read back from the picture as the player reads them.
#include "host/present/host_overlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "host/machine/font8x8.h"
#include "host/machine/messages.h"
#include "host/present/overlay_text.h"

namespace {

host::Image grey(int width) {
  return {width, 200, std::vector<uint32_t>(static_cast<size_t>(width) * 200, 0x808080)};
}

// The rows of 8 pixels that hold something other than the grey.
int rowsTouched(const host::Image& p) {
  int rows = 0;
  for (int row = 0; row < 25; ++row) {
    bool touched = false;
    for (int y = row * 8; y < row * 8 + 8; ++y) {
      for (int x = 0; x < p.width; ++x) touched |= p.pixels[y * p.width + x] != 0x808080;
    }
    rows += touched;
  }
  return rows;
}

// The picture's text, a string for each row of cells: a cell reads as the printable
// character whose shape it holds in any colour on the panel's black, '?' where none does.
std::vector<std::string> textOf(const host::Image& p) {
  std::vector<std::string> lines;
  for (int row = 0; row < host::cellRows(p); ++row) {
    std::string line;
    for (int column = 0; column < host::cellColumns(p); ++column) {
      host::Glyph shape{};
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
          const uint32_t pixel = p.pixels[(row * 8 + y) * p.width + column * 8 + x];
          if (pixel != host::graphicsPalette[0]) shape[y] |= 0x80 >> x;
        }
      }
      char c = '?';
      for (uint8_t code = ' '; code <= '~' && c == '?'; ++code) {
        if (host::glyph(code) == shape) c = static_cast<char>(code);
      }
      line += c;
    }
    lines.push_back(line);
  }
  return lines;
}

// A row of the options with the marker before its label, and its value after.
struct Marked {
  int row;
  std::string label, value;
};

// The rows the options mark in `picture`: the first thing in the panel is '>', the label
// right after it runs on to the gap before the value.
std::vector<Marked> markedRows(const host::Image& picture) {
  std::vector<Marked> marked;
  const auto lines = textOf(picture);
  for (size_t row = 0; row < lines.size(); ++row) {
    const std::string& line = lines[row];
    const size_t marker = line.find_first_not_of("? ");
    if (marker == std::string::npos || line[marker] != '>') continue;
    const size_t label = marker + 1, gap = line.find("  ", label);
    const size_t value = line.find_first_not_of(' ', gap);
    marked.push_back({static_cast<int>(row), line.substr(label, gap - label),
                      line.substr(value, line.find_first_of(" ?", value) - value)});
  }
  return marked;
}

// What the overlay draws over a grey picture.
host::Image drawn(host::HostOverlay& overlay) {
  host::Image picture = grey(320);
  overlay.drawOver(picture, 0);
  return picture;
}

TEST(HostOverlay, ANoticeIsUpForTwoSecondsInLinesThatFit) {
  const host::Settings settings;
  host::HostOverlay overlay(settings);
  const std::string name = "screenshot saved: caza-2026-12-25-00-35-13-2.png";
  overlay.notices.post(name, 1000);
  EXPECT_TRUE(overlay.shows(1000 + host::noticeUnits - 1));
  EXPECT_FALSE(overlay.shows(1000 + host::noticeUnits)) << "two seconds: 36 ticks";
  for (const int width : {320, 640}) {
    SCOPED_TRACE(width);
    host::Image picture = grey(width);
    overlay.drawOver(picture, 1500);
    EXPECT_EQ(rowsTouched(picture), width == 320 ? 2 : 1) << "38 columns, or 78";
    host::Image later = grey(width);
    overlay.drawOver(later, 1000 + host::noticeUnits);
    EXPECT_EQ(rowsTouched(later), 0);
  }
  // A notice that comes replaces the one up.
  overlay.notices.post("volume 50", 1100);
  host::Image picture = grey(320);
  overlay.drawOver(picture, 1100);
  EXPECT_EQ(rowsTouched(picture), 1);
}

// The panel as the player finds it: nothing while it is closed; open, Down takes the marker
// through every row, one under another and each with a label of its own, back to the first.
TEST(HostOverlay, TheOptionsShowEveryRowOnlyWhileOpen) {
  host::Settings settings;
  host::HostOverlay overlay(settings);
  EXPECT_FALSE(overlay.shows(0));
  EXPECT_EQ(rowsTouched(drawn(overlay)), 0);
  overlay.menu.open();
  EXPECT_TRUE(overlay.shows(0));
  std::vector<Marked> rows;
  for (;;) {
    const auto marked = markedRows(drawn(overlay));
    ASSERT_EQ(marked.size(), 1u) << "the marker after " << rows.size() << " presses of Down";
    if (!rows.empty() && marked[0].row == rows.front().row) break;
    rows.push_back(marked[0]);
    ASSERT_LT(rows.size(), 25u) << "Down never came back to the first row";
    overlay.menu.press(host::MenuInput::down, settings);
  }
  std::set<std::string> labels;
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].row, rows[0].row + static_cast<int>(i)) << rows[i].label;
    EXPECT_FALSE(rows[i].label.empty()) << "row " << i;
    labels.insert(rows[i].label);
  }
  EXPECT_GT(rows.size(), 1u);
  EXPECT_EQ(labels.size(), rows.size()) << "a label each";
  // Down to the mute, switched; Esc closes.
  const auto mute = std::find_if(
      rows.begin(), rows.end(), [](const Marked& r) { return r.label == host::tr("Sound muted"); });
  ASSERT_NE(mute, rows.end());
  for (auto r = rows.begin(); r != mute; ++r) overlay.menu.press(host::MenuInput::down, settings);
  const auto muted = overlay.menu.press(host::MenuInput::choose, settings);
  EXPECT_EQ(muted.changed, host::Setting::mute);
  EXPECT_TRUE(settings.mute);
  EXPECT_TRUE(overlay.menu.press(host::MenuInput::back, settings).closed);
  EXPECT_FALSE(overlay.shows(0));
  EXPECT_EQ(rowsTouched(drawn(overlay)), 0);
}

// Every choice a row can show fits the panel whole: a value cut at the frame ("the game's p")
// tells the player nothing.
TEST(HostOverlay, EveryChoiceOfTheOptionsShowsWhole) {
  host::Settings settings;
  host::HostOverlay overlay(settings);
  overlay.menu.open();
  const auto showsWhole = [&](const char* label) {
    const auto lines = textOf(drawn(overlay));
    const std::string value = host::tr(label);
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find("  " + value + " ") != std::string::npos;
    });
  };
  for (const auto& row : host::scalings) {
    settings.scaling = row.value;
    EXPECT_TRUE(showsWhole(row.label)) << row.name;
  }
  for (const auto& row : host::looks) {
    settings.look = row.value;
    EXPECT_TRUE(showsWhole(row.label)) << row.name;
  }
  for (const auto& row : host::screenshotSizes) {
    settings.screenshot = row.value;
    EXPECT_TRUE(showsWhole(row.label)) << row.name;
  }
}

// The volume, the row the options open on, moves by tens between none and full, and shows
// where it is; Enter leaves it.
TEST(HostOverlay, TheVolumeMovesByTensBetweenNoneAndFull) {
  using host::MenuInput;
  struct Case {
    int from;
    MenuInput input;
    int to;
  } cases[] = {
      {50, MenuInput::right, 60},   {50, MenuInput::left, 40}, {95, MenuInput::right, 100},
      {100, MenuInput::right, 100}, {5, MenuInput::left, 0},   {0, MenuInput::left, 0},
      {50, MenuInput::choose, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " and " << int(c.input));
    host::Settings settings;
    settings.volume = c.from;
    host::HostOverlay overlay(settings);
    overlay.menu.open();
    const auto outcome = overlay.menu.press(c.input, settings);
    EXPECT_EQ(settings.volume, c.to);
    EXPECT_EQ(outcome.changed.has_value(), c.input != MenuInput::choose);
    const auto marked = markedRows(drawn(overlay));
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked[0].value, std::to_string(c.to));
  }
}

}  // namespace

// The list of keys says what each key does now, as players call them: the window's keys,
// then the game's six as chosen and the pad's; in a replay, only Esc beside the window's.
TEST(HostOverlay, TheKeyListShowsOnlyTheKeysThatDoSomethingNow) {
  const auto page = [](bool replay) {
    host::Settings settings;
    host::HostOverlay overlay(settings);
    overlay.menu.showGameKeys({0x10, 0x1E, 0x27, 0x19, 0x39, 0x3B});  // Q A Ñ P Space F1
    overlay.menu.showReplayKeys(replay);
    overlay.menu.open();
    for (int r = 0; r < 20 && markedRows(drawn(overlay))[0].label != "Window keys"; ++r) {
      overlay.menu.press(host::MenuInput::down, settings);
    }
    overlay.menu.press(host::MenuInput::choose, settings);
    std::string text;
    for (const std::string& line : textOf(drawn(overlay))) text += line + "\n";
    return text;
  };
  const std::string playing = page(false), replaying = page(true);
  for (const std::string& text : {playing, replaying}) {
    EXPECT_NE(text.find("WINDOW KEYS"), std::string::npos) << text;
    EXPECT_NE(text.find("F11, Alt+Enter, Alt+keypad Enter:"), std::string::npos) << text;
    EXPECT_NE(text.find("Mute: sound on or off"), std::string::npos) << text;
    EXPECT_EQ(text.find("Audio"), std::string::npos) << text;
    EXPECT_EQ(text.find("Numpad"), std::string::npos) << text;
  }
  EXPECT_NE(playing.find("Q: up, A: down, ?: left,"), std::string::npos) << playing;
  EXPECT_NE(playing.find("Space: fire, F1: pause"), std::string::npos) << playing;
  EXPECT_NE(playing.find("The pad:"), std::string::npos) << playing;
  EXPECT_EQ(playing.find("ends a replay"), std::string::npos) << playing;
  EXPECT_NE(replaying.find("Esc: ends a replay"), std::string::npos) << replaying;
  EXPECT_EQ(replaying.find("The game:"), std::string::npos) << replaying;
  EXPECT_EQ(replaying.find("The pad:"), std::string::npos) << replaying;
}
