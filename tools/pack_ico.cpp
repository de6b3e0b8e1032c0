// SPDX-License-Identifier: GPL-3.0-or-later
// Packs PNG pictures into one Windows icon file: pack_ico OUT.ico SIZE:FILE.png...
// An icon file may hold each of its sizes as a whole PNG file (Windows Vista and later).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

void put16(std::string& out, uint16_t value) {
  out += static_cast<char>(value & 0xff);
  out += static_cast<char>(value >> 8);
}

void put32(std::string& out, uint32_t value) {
  put16(out, static_cast<uint16_t>(value & 0xffff));
  put16(out, static_cast<uint16_t>(value >> 16));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: pack_ico OUT.ico SIZE:FILE.png...\n");
    return 2;
  }
  std::vector<std::pair<int, std::string>> images;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const size_t colon = arg.find(':');
    const int size = colon == std::string::npos ? 0 : std::stoi(arg.substr(0, colon));
    std::ifstream in(arg.substr(colon + 1), std::ios::binary);
    if (size < 1 || size > 256 || !in) {
      std::fprintf(stderr, "pack_ico: cannot use %s\n", argv[i]);
      return 1;
    }
    images.emplace_back(size, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  std::string out;
  put16(out, 0);  // reserved
  put16(out, 1);  // an icon, not a cursor
  put16(out, static_cast<uint16_t>(images.size()));
  uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
  for (const auto& [size, png] : images) {
    out += static_cast<char>(size == 256 ? 0 : size);  // 0 stands for 256
    out += static_cast<char>(size == 256 ? 0 : size);
    out += '\0';  // no palette
    out += '\0';
    put16(out, 1);   // planes
    put16(out, 32);  // bits per pixel
    put32(out, static_cast<uint32_t>(png.size()));
    put32(out, offset);
    offset += static_cast<uint32_t>(png.size());
  }
  for (const auto& image : images) out += image.second;
  std::ofstream file(argv[1], std::ios::binary);
  file << out;
  return file.good() ? 0 : 1;
}
