// SPDX-License-Identifier: GPL-3.0-or-later
// A snapshot: the screen as a picture, its text and attributes, the frame buffer, and the
// state as JSON.
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "host/files/output_file.h"
#include "host/files/png_file.h"
#include "host/headless/headless_backend.h"
#include "host/machine/cp437.h"
#include "host/machine/render.h"

namespace host {
namespace {

const char* modeName(VideoMode mode) {
  switch (mode) {
    case VideoMode::Graphics320:
      return "graphics320";
    case VideoMode::Text40:
      return "text40";
    case VideoMode::Text80:
      return "text80";
  }
  return "";
}

}  // namespace

void writeSnapshot(const Machine& machine, const StateFields& stateFields,
                   const std::filesystem::path& dir, const std::string& name, bool stateOnly) {
  const Display& d = machine.display;
  nlohmann::json state;
  if (stateFields) {
    JsonFields fields(state);
    stateFields(fields);
  }
  state["videoMode"] = modeName(d.mode());
  state["cursor"] = {{"row", d.cursorRow()}, {"column", d.cursorColumn()}};
  writeFile(dir / (name + ".json"), state.dump(2) + "\n");
  if (stateOnly) return;

  Image image;
  renderScreen(d, blinkVisible(machine.unit()), image);
  writePng(dir / (name + ".png"), image);

  // In the graphics mode the text is what was printed into its 40x25 grid.
  std::string text, attributes;
  for (int row = 1; row <= Display::rows; ++row) {
    for (int col = 1; col <= d.columns(); ++col) {
      const TextCell& cell = d.cell(row, col);
      appendUtf8(text, cp437ToUnicode(cell.ch));
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02X", cell.attr);
      attributes += hex;
    }
    text += '\n';
    attributes += '\n';
  }
  writeFile(dir / (name + ".txt"), text);
  writeFile(dir / (name + ".attr"), attributes);
  if (d.mode() == VideoMode::Graphics320) {
    const auto& vram = d.frameBuffer();
    writeFile(dir / (name + ".vram"), std::string(vram.begin(), vram.end()));
  }
}

}  // namespace host
