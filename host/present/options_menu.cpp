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

// A row of the options: a setting switched on and off (`flag`), or one of its own kind.
enum class Row : uint8_t { volume, onOff, scaling, look, hostKeys, close };

struct RowEntry {
  Row row;
  const char* label;  // English, translated where shown
  Setting setting = Setting::volume;
  bool Settings::*flag = nullptr;
};
constexpr std::array<RowEntry, 9> rows{{
    {Row::volume, translatedWhereShown("Volume"), Setting::volume},
    {Row::onOff, translatedWhereShown("Sound muted"), Setting::mute, &Settings::mute},
    {Row::onOff, translatedWhereShown("Full screen"), Setting::fullscreen, &Settings::fullscreen},
    {Row::scaling, translatedWhereShown("Scaling"), Setting::scaling},
    {Row::look, translatedWhereShown("Look"), Setting::look},
    {Row::onOff, translatedWhereShown("Pause in the background"), Setting::focusPause,
     &Settings::focusPause},
    {Row::onOff, translatedWhereShown("Keep records and keys"), Setting::save, &Settings::save},
    {Row::hostKeys, translatedWhereShown("Keys of the host")},
    {Row::close, translatedWhereShown("Close")},
}};

constexpr int volumeStep = 10;

// The panel, in cells: wide enough for a label and its value in every language we have.
constexpr int panelColumns = 38;
constexpr int valueColumn = 28;  // within the panel

// The game's own four colours.
constexpr uint32_t paper = graphicsPalette[0];
constexpr uint32_t frame = graphicsPalette[1];
constexpr uint32_t ink = graphicsPalette[1];
constexpr uint32_t bright = graphicsPalette[3];
constexpr uint32_t hint = graphicsPalette[2];

// The next choice of `table` (the one before, `by` below 0), round.
template <class Value, class Table>
void cycle(Value& choice, const Table& table, int by) {
  const size_t n = table.size();
  size_t i = 0;
  while (i < n && table[i].value != choice) ++i;
  choice = table[(i + n + (by < 0 ? n - 1 : 1)) % n].value;
}

std::string valueOf(const RowEntry& entry, const Settings& s) {
  switch (entry.row) {
    case Row::volume:
      return std::to_string(s.volume);
    case Row::onOff:
      return s.*entry.flag ? tr("on") : tr("off");
    case Row::scaling:
      return tr(choiceOf(scalings, s.scaling).label);
    case Row::look:
      return tr(choiceOf(looks, s.look).label);
    case Row::hostKeys:
      return ">";
    case Row::close:
      return "";
  }
  return "";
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
  const int count = static_cast<int>(rows.size());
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
  const RowEntry& entry = rows[row_];
  switch (entry.row) {
    case Row::volume:
      if (input == MenuInput::choose) return out;
      s.volume = std::clamp(s.volume + by * volumeStep, 0, 100);
      out.changed = entry.setting;
      break;
    case Row::onOff:
      s.*entry.flag = !(s.*entry.flag);
      out.changed = entry.setting;
      break;
    case Row::scaling:
      cycle(s.scaling, scalings, by);
      out.changed = entry.setting;
      break;
    case Row::look:
      cycle(s.look, looks, by);
      out.changed = entry.setting;
      break;
    case Row::hostKeys:
      if (input != MenuInput::left) page_ = Page::hostKeys;
      break;
    case Row::close:
      if (input == MenuInput::choose) {
        open_ = false;
        out.closed = true;
      }
      break;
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
    centred(picture, top + 1, left, width, tr("KEYS OF THE HOST"), bright);
    for (size_t i = 0; i < lines.size(); ++i) {
      const int r = top + 3 + static_cast<int>(i);
      drawCells(picture, r, left + 2, cp437Of(lines[i].first), bright, paper);
      drawCells(picture, r, left + 18, cp437Of(lines[i].second).substr(0, width - 19), ink, paper);
    }
    centred(picture, top + height - 2, left, width, tr("Esc: back"), hint);
    return;
  }
  const int height = static_cast<int>(rows.size()) + 6;
  const int top = (cellRows(picture) - height) / 2;
  drawPanel(picture, top, left, height, width);
  centred(picture, top + 1, left, width, tr("OPTIONS"), bright);
  for (size_t i = 0; i < rows.size(); ++i) {
    const int r = top + 3 + static_cast<int>(i);
    const bool selected = static_cast<int>(i) == row_;
    const uint32_t colour = selected ? bright : ink;
    if (selected) drawCells(picture, r, left + 1, ">", bright, paper);
    const std::string label = cp437Of(tr(rows[i].label)).substr(0, valueColumn - 3);
    drawCells(picture, r, left + 2, label, colour, paper);
    drawCells(picture, r, left + valueColumn, cp437Of(valueOf(rows[i], s)), colour, paper);
  }
  // Whether records and keys are kept is settled as the program starts.
  const bool saveRow = rows[row_].flag == &Settings::save;
  centred(picture, top + height - 2, left, width,
          saveRow ? tr("Takes effect at the next start") : tr("Arrows, Enter; Esc or F10 closes"),
          hint);
}

}  // namespace host
