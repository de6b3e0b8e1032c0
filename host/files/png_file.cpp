// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures written as PNG files, 8-bit RGB, through libpng.
#include "host/files/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "host/files/output_file.h"

namespace host {

// Writes the picture row by row through libpng, then hands the stream to closeFile, or to
// discardFile when libpng fails; either way the libpng structures are freed first.
void writePng(const std::filesystem::path& file, const Image& image) {
  OwnedFile fp = createForWriting(file);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    discardFile(file, std::move(fp));
    cannotWrite(file);
  }
  // Allocated before setjmp, since a longjmp over a vector built later would skip its destructor.
  std::vector<uint8_t> row(static_cast<size_t>(image.width) * 3);
  // With no error handler given above, libpng's default one jumps back here from any failing call
  // below.
  if (setjmp(png_jmpbuf(png))) {
    // libpng's own writes failed (the disk is full): what they left is no picture.
    const int error = errno;
    png_destroy_write_struct(&png, &info);
    discardFile(file, std::move(fp));
    cannotWrite(file, error);
  }
  png_init_io(png, fp.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const uint32_t p = image.pixels[static_cast<size_t>(y) * image.width + x];
      // Red is in bits 16 to 23, green in 8 to 15, blue in 0 to 7: 0x00FF8040 becomes FF, 80, 40.
      row[3 * x] = static_cast<uint8_t>(p >> 16);
      row[3 * x + 1] = static_cast<uint8_t>(p >> 8);
      row[3 * x + 2] = static_cast<uint8_t>(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes can still fail to be written here, and closeFile then throws.
  closeFile(file, std::move(fp));
}

}  // namespace host
