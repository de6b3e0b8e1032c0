// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/present/host_overlay.h"

#include "host/present/overlay_text.h"

namespace host {

void HostOverlay::drawOver(Image& picture, uint64_t unit) {
  menu.draw(picture, settings_);
  const std::string& notice = notices.at(unit);
  if (notice.empty()) return;
  // Along the top, on a band of black as wide as the picture, in the game's white.
  const int columns = cellColumns(picture);
  const auto lines = wrapped(cp437Of(notice), columns - 2);
  for (size_t i = 0; i < lines.size(); ++i) {
    const int row = static_cast<int>(i);
    drawCells(picture, row, 0, std::string(columns, ' '), graphicsPalette[3], graphicsPalette[0]);
    drawCells(picture, row, 1, lines[i], graphicsPalette[3], graphicsPalette[0]);
  }
}

}  // namespace host
