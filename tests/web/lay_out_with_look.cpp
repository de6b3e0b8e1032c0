// SPDX-License-Identifier: GPL-3.0-or-later
// The window's picture for the page's tests: a picture laid out at a shown size with a
// scaling and a look, by the window's enlargement and look as its screen view lays them out,
// so that the page's layer can be held against it pixel for pixel.
//
//   lay_out_with_look SCALING LOOK WIDTH HEIGHT SHOWN_W SHOWN_H < picture.rgba > shown.rgba
//
// Both files are RGBA, row after row.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/machine/render.h"
#include "host/present/enlargement.h"
#include "host/present/look.h"
#include "host/present/look_drawing.h"

int main(int argc, char** argv) {
  const auto scaling = argc == 7 ? host::valueNamed(host::scalings, argv[1]) : std::nullopt;
  const auto look = argc == 7 ? host::valueNamed(host::looks, argv[2]) : std::nullopt;
  if (!scaling || !look) {
    std::cerr << "usage: lay_out_with_look SCALING LOOK WIDTH HEIGHT SHOWN_W SHOWN_H\n";
    return 2;
  }
  const int w = std::stoi(argv[3]), h = std::stoi(argv[4]);
  const int shownW = std::stoi(argv[5]), shownH = std::stoi(argv[6]);
  if (w <= 0 || h <= 0 || shownW <= 0 || shownH <= 0) return 2;
  std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
  if (std::fread(rgba.data(), 1, rgba.size(), stdin) != rgba.size()) {
    std::cerr << "lay_out_with_look: the picture is shorter than " << w << "x" << h << "\n";
    return 1;
  }
  host::Image image{w, h, std::vector<uint32_t>(size_t(w) * size_t(h))};
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    image.pixels[i] =
        uint32_t{rgba[i * 4]} << 16 | uint32_t{rgba[i * 4 + 1]} << 8 | rgba[i * 4 + 2];
  }
  // The look drawn as the window draws it.
  const std::unique_ptr<host::ShownLook> lookDrawing = host::lookDrawing(*look);
  host::Enlargement enlargement;
  enlargement.setLook(lookDrawing.get());
  enlargement.fit(w, h, shownW, shownH, *scaling);
  std::vector<uint32_t> shown(size_t(shownW) * size_t(shownH));
  for (const host::ShownRows rows : enlargement.changedRows(image)) {
    enlargement.layOut(image, rows, shown.data() + size_t(rows.first) * size_t(shownW),
                       shownW * static_cast<int>(sizeof(uint32_t)));
  }
  std::vector<uint8_t> out(shown.size() * 4);
  for (size_t i = 0; i < shown.size(); ++i) {
    out[i * 4 + 0] = static_cast<uint8_t>(shown[i] >> 16);
    out[i * 4 + 1] = static_cast<uint8_t>(shown[i] >> 8);
    out[i * 4 + 2] = static_cast<uint8_t>(shown[i]);
    out[i * 4 + 3] = 0xFF;
  }
  return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() ? 0 : 1;
}
