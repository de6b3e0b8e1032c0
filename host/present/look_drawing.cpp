// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/present/look_drawing.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace host {

// The build lists each NAME_look.cpp of this folder as CAZA_LOOK_DRAWING(NAME), its file
// defining NAMEDrawing(): declared, then listed by the look's name.
#define CAZA_LOOK_DRAWING(name) std::unique_ptr<ShownLook> name##Drawing();
#include "look_drawings.inc"
#undef CAZA_LOOK_DRAWING

namespace {

// A file's name is a C++ name: crt_strong_look.cpp draws the look "crt-strong".
struct NamedDrawing {
  std::string_view file;
  std::unique_ptr<ShownLook> (*draw)();
};
constexpr NamedDrawing drawings[] = {
#define CAZA_LOOK_DRAWING(name) {#name, name##Drawing},
#include "look_drawings.inc"
#undef CAZA_LOOK_DRAWING
};

std::string lookNamedBy(std::string_view file) {
  std::string name(file);
  std::replace(name.begin(), name.end(), '_', '-');
  return name;
}

}  // namespace

std::unique_ptr<ShownLook> lookDrawing(Look look) {
  for (const NamedDrawing& drawing : drawings) {
    if (lookNamedBy(drawing.file) == nameOf(look)) return drawing.draw();
  }
  return nullptr;
}

std::vector<std::string> drawnLooks() {
  std::vector<std::string> names;
  for (const NamedDrawing& drawing : drawings) names.push_back(lookNamedBy(drawing.file));
  return names;
}

}  // namespace host
