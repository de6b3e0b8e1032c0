// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/present/shown_picture.h"

#include <memory>
#include <vector>

#include "host/present/enlargement.h"
#include "host/present/look_drawing.h"

namespace host {

// Draws a picture into an image of fixed size through an Enlargement, which gets the look and the
// fit before it lays the picture out.
Image shownPicture(const Image& picture, Scaling scaling, Look look) {
  Image shown{shownPictureW, shownPictureH,
              std::vector<uint32_t>(static_cast<size_t>(shownPictureW) * shownPictureH, 0)};
  if (picture.width <= 0 || picture.height <= 0) return shown;
  // Keeps ownership; declared before `enlargement`, so it outlives it.
  const std::unique_ptr<ShownLook> over = lookDrawing(look);
  Enlargement enlargement;
  enlargement.setLook(over.get());
  enlargement.fit(picture.width, picture.height, shownPictureW, shownPictureH, scaling);
  // The last argument is a row's length in bytes.
  enlargement.layOut(picture, {0, shownPictureH}, shown.pixels.data(),
                     shownPictureW * static_cast<int>(sizeof(uint32_t)));
  return shown;
}

}  // namespace host
