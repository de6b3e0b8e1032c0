// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/present/look_drawing.h"

#include <string_view>

namespace host {

// The build lists each NAME_look.cpp of this folder as CAZA_LOOK_DRAWING(NAME), its file
// defining NAMEDrawing(): declared, then listed by the look's name.
#define CAZA_LOOK_DRAWING(name) std::unique_ptr<ShownLook> name##Drawing();
#include "look_drawings.inc"
#undef CAZA_LOOK_DRAWING

namespace {

struct NamedDrawing {
  std::string_view look;
  std::unique_ptr<ShownLook> (*draw)();
};
constexpr NamedDrawing drawings[] = {
#define CAZA_LOOK_DRAWING(name) {#name, name##Drawing},
#include "look_drawings.inc"
#undef CAZA_LOOK_DRAWING
};

}  // namespace

std::unique_ptr<ShownLook> lookDrawing(Look look) {
  for (const NamedDrawing& drawing : drawings) {
    if (drawing.look == nameOf(look)) return drawing.draw();
  }
  return nullptr;
}

std::vector<std::string_view> drawnLooks() {
  std::vector<std::string_view> names;
  for (const NamedDrawing& drawing : drawings) names.push_back(drawing.look);
  return names;
}

}  // namespace host
