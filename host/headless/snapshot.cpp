#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "host/cp437.h"
#include "host/headless/headless_backend.h"
#include "host/headless/image_files.h"
#include "host/headless/no_follow_file.h"
#include "host/render.h"

namespace host {
namespace {

void writeText(const std::filesystem::path& file, const std::string& text) {
  OwnedFile out = createForWriting(file);
  const bool written = std::fwrite(text.data(), 1, text.size(), out.get()) == text.size();
  if (!written || std::fclose(out.release()) != 0)
    throw std::runtime_error("no se puede escribir " + file.string());
}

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

void writeSnapshot(const Machine& machine, const std::filesystem::path& dir,
                   const std::string& name, bool stateOnly) {
  const Display& d = machine.display;
  nlohmann::json state;
  if (machine.describeState) machine.describeState(state);
  state["videoMode"] = modeName(d.mode());
  state["cursor"] = {{"row", d.cursorRow()}, {"column", d.cursorColumn()}};
  writeText(dir / (name + ".json"), state.dump(2) + "\n");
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
  writeText(dir / (name + ".txt"), text);
  writeText(dir / (name + ".attr"), attributes);
  if (d.mode() == VideoMode::Graphics320) {
    const auto& vram = d.frameBuffer();
    writeText(dir / (name + ".vram"), std::string(vram.begin(), vram.end()));
  }
}

}  // namespace host
