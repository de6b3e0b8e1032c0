// SPDX-License-Identifier: GPL-3.0-or-later
// Where the page puts its canvas, enlarged pixel for pixel by the browser, for each scaling.
#include <string_view>

#include "host/present/look.h"
#include "host/present/scaled_place.h"
#include "host/web/page_bridge.h"

extern "C" {

void caza_web_place_picture(const char* scaling, int pictureW, int pictureH, int outputW,
                            int outputH, int* place) {
  host::Scaling chosen = host::Scaling::Sharp;
  for (const auto& row : host::scalings) {
    if (scaling && row.name == std::string_view(scaling)) chosen = row.value;
  }
  const host::ViewRect r = host::scaledPlace(chosen, pictureW, pictureH, outputW, outputH);
  place[0] = r.x;
  place[1] = r.y;
  place[2] = r.w;
  place[3] = r.h;
}

}  // extern "C"
