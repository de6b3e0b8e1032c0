/*
 * Encodes a picture as an RGB PNG through libpng, and 16-bit mono samples as a WAV put together by
 * hand. The two writers share only the error they throw; the little-endian helpers serve the WAV
 * alone. In each the header goes out before the data, so the picture's size or the number of
 * samples must be known at the start.
 */
#include "host/headless/image_files.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "host/headless/no_follow_file.h"

namespace host {
namespace {

[[noreturn]] void cannotWrite(const std::filesystem::path& file) {
  throw std::runtime_error("no se puede escribir " + file.string());
}

void put16(std::ofstream& out, uint16_t v) {
  const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
  out.write(b, 2);
}
// Low half first: 0x12345678 goes out as 78 56 34 12.
void put32(std::ofstream& out, uint32_t v) {
  put16(out, static_cast<uint16_t>(v));
  put16(out, static_cast<uint16_t>(v >> 16));
}

}  // namespace

void writePng(const std::filesystem::path& file, const Image& image) {
  const OwnedFile fp = createForWriting(file);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // A null `info` covers both failures, since it stays null when `png` does.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    cannotWrite(file);
  }
  std::vector<uint8_t> row(static_cast<size_t>(image.width) * 3);
  // libpng reports errors by jumping back here. `row` is made before this point, so no jump skips
  // its construction and the throw frees it.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    cannotWrite(file);
  }
  png_init_io(png, fp.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Red is in bits 16-23 and blue lowest: 0xFF8000 becomes 255, 128, 0.
      const uint32_t p = image.pixels[static_cast<size_t>(y) * image.width + x];
      row[3 * x] = static_cast<uint8_t>(p >> 16);
      row[3 * x + 1] = static_cast<uint8_t>(p >> 8);
      row[3 * x + 2] = static_cast<uint8_t>(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
}

void writeWav(const std::filesystem::path& file, int sampleRate,
              const std::vector<int16_t>& samples) {
  std::ofstream out(file, std::ios::binary);
  if (!out) cannotWrite(file);
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // The size leaves out the 8 bytes up to its own end: 3 samples are 6 data bytes, giving 42.
  put32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, static_cast<uint32_t>(sampleRate));
  // Bytes a second, at two a sample: 48000 Hz gives 96000.
  put32(out, static_cast<uint32_t>(sampleRate * 2));
  put16(out, 2);
  put16(out, 16);
  out.write("data", 4);
  put32(out, dataBytes);
  for (int16_t sample : samples)
    put16(out, static_cast<uint16_t>(sample));  // little-endian anywhere
  if (!out) cannotWrite(file);
}

}  // namespace host
