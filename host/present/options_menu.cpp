// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/present/options_menu.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "host/machine/messages.h"
#include "host/present/host_keys.h"
#include "host/present/overlay_text.h"

namespace host {
namespace {

// The options' rows: the settings the table shows in them, then the host's keys and Close.
struct Rows {
  std::vector<OptionRow> settings = optionRows();
  int hostKeys() const { return static_cast<int>(settings.size()); }
  int close() const { return hostKeys() + 1; }
  int count() const { return close() + 1; }
  const char* label(int row) const {
    if (row < hostKeys()) return settings[row].label;
    return row == hostKeys() ? translatedWhereShown("Window keys") : translatedWhereShown("Close");
  }
};
const Rows& rows() {
  static const Rows made;
  return made;
}

// The panel, in cells: wide enough for a label and its value in every language we have.
constexpr int panelColumns = 38;
constexpr int valueColumn = 28;  // within the panel

// The game's own four colours.
constexpr uint32_t paper = graphicsPalette[0];
constexpr uint32_t frame = graphicsPalette[1];
constexpr uint32_t ink = graphicsPalette[1];
constexpr uint32_t bright = graphicsPalette[3];
constexpr uint32_t hint = graphicsPalette[2];

std::string valueOf(int row, const Settings& s) {
  if (row < rows().hostKeys()) return shownValue(s, rows().settings[row].setting);
  return row == rows().hostKeys() ? ">" : "";
}

// What each host action does, as the list of the host's keys says it.
const char* describe(HostAction action) {
  return tr(entryOf(action).label);
}

// The host's keys, from their table, and the pad's button and a replay's key beside them.
std::vector<std::pair<std::string, std::string>> hostKeyLines() {
  std::vector<std::pair<std::string, std::string>> lines;
  for (const HostKey& key : hostKeys()) {
    lines.emplace_back((key.withAlt ? "Alt+" : "") + std::string(key.pageCode),
                       describe(key.action));
  }
  lines.emplace_back(tr("pad's Guide"), describe(HostAction::options));
  lines.emplace_back("Escape", tr("ends a replay"));
  return lines;
}

// A box of cells in the paper colour, framed by a line in the frame colour.
void drawPanel(Image& picture, int top, int left, int height, int width) {
  for (int r = top; r < top + height; ++r)
    drawCells(picture, r, left, std::string(width, ' '), ink, paper);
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
  const std::string text = cp437Of(utf8).substr(0, width);
  drawCells(picture, row, left + (width - static_cast<int>(text.size())) / 2, text, colour, paper);
}

}  // namespace

void OptionsMenu::open() {
  open_ = true;
  page_ = Page::options;
  row_ = 0;
}

OptionsMenu::Outcome OptionsMenu::press(MenuInput input, Settings& s) {
  Outcome out;
  if (!open_) return out;
  if (page_ == Page::hostKeys) {
    if (input == MenuInput::back || input == MenuInput::choose || input == MenuInput::left) {
      page_ = Page::options;
    }
    return out;
  }
  const int count = rows().count();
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
  if (row_ < rows().hostKeys()) {
    const Setting setting = rows().settings[row_].setting;
    if (stepSetting(s, setting, input == MenuInput::choose ? 0 : by)) out.changed = setting;
  } else if (row_ == rows().hostKeys()) {
    if (input != MenuInput::left) page_ = Page::hostKeys;
  } else if (input == MenuInput::choose) {
    open_ = false;
    out.closed = true;
  }
  return out;
}

void OptionsMenu::draw(Image& picture, const Settings& s) const {
  if (!open_) return;
  const int width = std::min(panelColumns, cellColumns(picture));
  const int left = (cellColumns(picture) - width) / 2;
  if (page_ == Page::hostKeys) {
    const auto lines = hostKeyLines();
    const int height = static_cast<int>(lines.size()) + 6;
    const int top = (cellRows(picture) - height) / 2;
    drawPanel(picture, top, left, height, width);
    centred(picture, top + 1, left, width, tr("WINDOW KEYS"), bright);
    for (size_t i = 0; i < lines.size(); ++i) {
      const int r = top + 3 + static_cast<int>(i);
      drawCells(picture, r, left + 2, cp437Of(lines[i].first), bright, paper);
      drawCells(picture, r, left + 18, cp437Of(lines[i].second).substr(0, width - 19), ink, paper);
    }
    centred(picture, top + height - 2, left, width, tr("Esc: back"), hint);
    return;
  }
  const int height = rows().count() + 6;
  const int top = (cellRows(picture) - height) / 2;
  drawPanel(picture, top, left, height, width);
  centred(picture, top + 1, left, width, tr("OPTIONS"), bright);
  for (int i = 0; i < rows().count(); ++i) {
    const int r = top + 3 + i;
    const bool selected = i == row_;
    const uint32_t colour = selected ? bright : ink;
    if (selected) drawCells(picture, r, left + 1, ">", bright, paper);
    const std::string label = cp437Of(tr(rows().label(i))).substr(0, valueColumn - 3);
    drawCells(picture, r, left + 2, label, colour, paper);
    drawCells(picture, r, left + valueColumn, cp437Of(valueOf(i, s)), colour, paper);
  }
  // A setting such as whether records and keys are kept is settled as the program starts.
  const bool atStart =
      row_ < rows().hostKeys() && effectOf(rows().settings[row_].setting) == SettingEffect::atStart;
  centred(picture, top + height - 2, left, width,
          atStart ? tr("Takes effect at the next start") : tr("Arrows, Enter; Esc or F10 closes"),
          hint);
}

}  // namespace host
