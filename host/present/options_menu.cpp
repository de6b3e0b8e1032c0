// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/present/options_menu.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "host/machine/messages.h"
#include "host/present/host_keys.h"
#include "host/present/key_names.h"
#include "host/present/overlay_text.h"

namespace host {
namespace {

// The options' rows: the settings the table shows in them, then the host's keys and Close.
struct Rows {
  const std::vector<OptionRow>& settings;
  int hostKeys() const { return static_cast<int>(settings.size()); }
  int close() const { return hostKeys() + 1; }
  int count() const { return close() + 1; }
  const char* label(int row) const {
    if (row < hostKeys()) return settings[row].label;
    return row == hostKeys() ? translatedWhereShown("Window keys") : translatedWhereShown("Close");
  }
};

// The panel, in cells: wide enough for a label and its value in every language we have.
constexpr int panelColumns = 40;
constexpr int valueColumn = 28;  // within the panel

// The game's own four colours.
constexpr uint32_t paper = graphicsPalette[0];
constexpr uint32_t frame = graphicsPalette[1];
constexpr uint32_t ink = graphicsPalette[1];
constexpr uint32_t bright = graphicsPalette[3];
constexpr uint32_t hint = graphicsPalette[2];

std::string valueOf(const Rows& rows, int row, const Settings& s) {
  if (row < rows.hostKeys()) return shownValue(s, rows.settings[row].setting);
  return row == rows.hostKeys() ? ">" : "";
}

// A line of the list of keys in parts of their own colours, wrapped as one text.
struct Run {
  std::string text;  // UTF-8
  uint32_t colour;
};
using KeyLine = std::vector<Run>;

// `keys` (bright) and what they do (ink), as "keys: what".
KeyLine keysDo(const std::string& keys, const char* what) {
  return {{keys + ":", bright}, {what, ink}};
}

// The window's keys, each action once with every key that does it, in the actions' order.
std::vector<KeyLine> windowKeyLines() {
  std::vector<KeyLine> lines;
  for (const HostActionEntry& action : hostActions) {
    std::string keys;
    for (const HostKey& key : hostKeys()) {
      if (key.action == action.action)
        keys += (keys.empty() ? "" : ", ") + std::string(tr(key.label));
    }
    if (action.action == HostAction::options) keys += std::string(", ") + tr("pad's Guide");
    lines.push_back(keysDo(keys, tr(action.label)));
  }
  return lines;
}

// The game's six keys as chosen, and the pad's buttons that press them.
std::vector<KeyLine> gameKeyLines(const std::array<uint8_t, 6>& keys) {
  static constexpr std::array<const char*, 6> does{
      translatedWhereShown("up"),    translatedWhereShown("down"), translatedWhereShown("left"),
      translatedWhereShown("right"), translatedWhereShown("fire"), translatedWhereShown("pause")};
  KeyLine game{{tr("The game:"), hint}};
  for (size_t k = 0; k < keys.size(); ++k) {
    game.push_back({keyCapName(keys[k]) + ":", bright});
    game.push_back({std::string(tr(does[k])) + (k + 1 < keys.size() ? "," : ""), ink});
  }
  KeyLine pad{{tr("The pad:"), hint},
              {tr("d-pad, left stick:"), bright},
              {std::string(tr("aim")) + ",", ink},
              {"A:", bright},
              {std::string(tr("fire")) + ",", ink},
              {"Start:", bright},
              {std::string(tr("pause")) + ",", ink},
              {"Back:", bright},
              {"Esc", ink}};
  return {game, pad};
}

// `line` broken at blanks into rows of at most `width` cells, the rows after the first two
// cells in; each row a list of runs in code page 437.
std::vector<KeyLine> laidOut(const KeyLine& line, int width) {
  std::vector<KeyLine> rows(1);
  int used = 0;
  bool rowStart = true;
  for (const Run& run : line) {
    const std::string text = cp437Of(run.text);
    for (size_t at = 0; at < text.size();) {
      const size_t end = std::min(text.find(' ', at), text.size());
      const std::string word = text.substr(at, end - at);
      at = end + 1;
      if (word.empty()) continue;
      if (!rowStart && used + 1 + static_cast<int>(word.size()) > width) {
        rows.push_back({{"  ", run.colour}});
        used = 2;
        rowStart = true;
      }
      rows.back().push_back({rowStart ? word : " " + word, run.colour});
      used += static_cast<int>(rows.back().back().text.size());
      rowStart = false;
    }
  }
  return rows;
}

// A box of cells in the paper colour, framed by a line in the frame colour.
void drawPanel(Image& picture, int top, int left, int height, int width) {
  for (int r = top; r < top + height; ++r)
    drawCells(picture, r, left, std::string(width, ' '), ink, paper);
  // The line runs two pixels inside the panel's edge and is clipped to the picture; x1 and y1 are
  // exclusive. With left 1 and width 38, it spans x 10 to 309.
  const int x0 = std::max(0, left * 8 + 2), x1 = std::min(picture.width, (left + width) * 8 - 2);
  const int y0 = std::max(0, top * 8 + 2), y1 = std::min(picture.height, (top + height) * 8 - 2);
  for (int x = x0; x < x1; ++x) {
    picture.pixels[static_cast<size_t>(y0) * picture.width + x] = frame;
    picture.pixels[static_cast<size_t>(y1 - 1) * picture.width + x] = frame;
  }
  for (int y = y0; y < y1; ++y) {
    picture.pixels[static_cast<size_t>(y) * picture.width + x0] = frame;
    picture.pixels[static_cast<size_t>(y) * picture.width + x1 - 1] = frame;
  }
}

void centred(Image& picture, int row, int left, int width, const std::string& utf8,
             uint32_t colour) {
  // Cut after the conversion, when one byte is one cell; cutting the UTF-8 could split a
  // character. An odd spare cell falls on the right: "OPTIONS" in 38 cells starts at (38 - 7) / 2
  // = 15.
  const std::string text = cp437Of(utf8).substr(0, width);
  drawCells(picture, row, left + (width - static_cast<int>(text.size())) / 2, text, colour, paper);
}

}  // namespace

// The window's keys, then a replay's keys or the game's and the pad's: only the keys that
// do something now.
void OptionsMenu::drawKeys(Image& picture, int left, int width) const {
  std::vector<KeyLine> lines = windowKeyLines();
  if (replay_) {
    // The replay's pace (replay_pace.h).
    lines.push_back(keysDo(tr("Space, P"), tr("pauses and goes on")));
    lines.push_back(keysDo("1, 2, 4", tr("the replay's speed")));
    lines.push_back(keysDo("Esc", tr("ends a replay")));
  } else if (gameKeys_) {
    for (KeyLine& line : gameKeyLines(*gameKeys_)) lines.push_back(std::move(line));
  }
  std::vector<KeyLine> rows;
  for (const KeyLine& line : lines) {
    for (KeyLine& row : laidOut(line, width - 4)) rows.push_back(std::move(row));
  }
  // Rows beyond the picture's are left out, the panel's title and hint kept.
  rows.resize(std::min<size_t>(rows.size(), std::max(0, cellRows(picture) - 6)));
  const int height = static_cast<int>(rows.size()) + 6;
  const int top = std::max(0, (cellRows(picture) - height) / 2);
  drawPanel(picture, top, left, height, width);
  centred(picture, top + 1, left, width, tr("WINDOW KEYS"), bright);
  for (size_t i = 0; i < rows.size(); ++i) {
    int column = left + 2;
    for (const Run& run : rows[i]) {
      drawCells(picture, top + 3 + static_cast<int>(i), column, run.text, run.colour, paper);
      column += static_cast<int>(run.text.size());
    }
  }
  centred(picture, top + height - 2, left, width, tr("Esc: back"), hint);
}

// Page and row are reset here because closing leaves them as they were.
void OptionsMenu::open() {
  open_ = true;
  page_ = Page::options;
  row_ = 0;
}

void OptionsMenu::leaveOut(Setting setting) {
  std::erase_if(rows_, [setting](const OptionRow& row) { return row.setting == setting; });
}

OptionsMenu::Outcome OptionsMenu::press(MenuInput input, Settings& s) {
  const Rows rows{rows_};
  Outcome out;
  if (!open_) return out;
  if (page_ == Page::hostKeys) {
    if (input == MenuInput::back || input == MenuInput::choose || input == MenuInput::left) {
      page_ = Page::options;
    }
    return out;
  }
  const int count = rows.count();
  const int by = input == MenuInput::left ? -1 : 1;
  switch (input) {
    case MenuInput::up:
      row_ = (row_ + count - 1) % count;
      return out;
    case MenuInput::down:
      row_ = (row_ + 1) % count;
      return out;
    case MenuInput::back:
      open_ = false;
      out.closed = true;
      return out;
    case MenuInput::left:
    case MenuInput::right:
    case MenuInput::choose:
      break;
  }
  if (row_ < rows.hostKeys()) {
    const Setting setting = rows.settings[row_].setting;
    if (stepSetting(s, setting, input == MenuInput::choose ? 0 : by)) out.changed = setting;
  } else if (row_ == rows.hostKeys()) {
    if (input != MenuInput::left) page_ = Page::hostKeys;
  } else if (input == MenuInput::choose) {
    open_ = false;
    out.closed = true;
  }
  return out;
}

void OptionsMenu::draw(Image& picture, const Settings& s) const {
  if (!open_) return;
  const Rows rows{rows_};
  const int width = std::min(panelColumns, cellColumns(picture));
  const int left = (cellColumns(picture) - width) / 2;
  if (page_ == Page::hostKeys) {
    drawKeys(picture, left, width);
    return;
  }
  const int height = rows.count() + 6;
  const int top = (cellRows(picture) - height) / 2;
  drawPanel(picture, top, left, height, width);
  centred(picture, top + 1, left, width, tr("OPTIONS"), bright);
  for (int i = 0; i < rows.count(); ++i) {
    const int r = top + 3 + i;
    const bool selected = i == row_;
    const uint32_t colour = selected ? bright : ink;
    if (selected) drawCells(picture, r, left + 1, ">", bright, paper);
    const std::string label = cp437Of(tr(rows.label(i))).substr(0, valueColumn - 3);
    drawCells(picture, r, left + 2, label, colour, paper);
    drawCells(picture, r, left + valueColumn, cp437Of(valueOf(rows, i, s)), colour, paper);
  }
  // A setting such as whether records and keys are kept is settled as the program starts;
  // one with a note of its own says that instead (what a hall is sent).
  const bool onSetting = row_ < rows.hostKeys();
  const char* note = onSetting ? rows.settings[row_].note : nullptr;
  const bool atStart = onSetting && effectOf(rows.settings[row_].setting) == SettingEffect::atStart;
  centred(picture, top + height - 2, left, width,
          note      ? tr(note)
          : atStart ? tr("Takes effect at the next start")
                    : tr("Arrows, Enter; Esc or F10 closes"),
          hint);
}

}  // namespace host
