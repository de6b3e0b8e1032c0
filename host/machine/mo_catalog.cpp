// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a .mo file: a header of 32-bit words (in the byte order of the machine that
// wrote it, told by the magic number), then two tables of (length, offset) pairs, the
// originals and their translations, in the same order.
#include "host/machine/mo_catalog.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "host/machine/regular_file.h"

namespace host {
namespace {

constexpr uint32_t moMagic = 0x950412de;
// Nothing near this size is a catalog of ours; it bounds what is read.
constexpr std::uintmax_t largestCatalog = 4 * 1024 * 1024;

class MoReader {
 public:
  explicit MoReader(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  bool readMagic() {
    const auto little = word(0, false);
    if (!little) return false;
    if (*little == moMagic) return true;
    bigEndian_ = true;
    return word(0, true) == moMagic;
  }

  std::optional<uint32_t> word(size_t at) const { return word(at, bigEndian_); }

  // The string that the table entry at `at` points at, if it lies inside the file.
  std::optional<std::string> string(size_t at) const {
    const auto length = word(at);
    const auto offset = word(at + 4);
    if (!length || !offset || uint64_t{*offset} + *length > bytes_.size()) return std::nullopt;
    return std::string(bytes_.begin() + *offset, bytes_.begin() + *offset + *length);
  }

 private:
  std::optional<uint32_t> word(size_t at, bool big) const {
    if (at + 4 > bytes_.size()) return std::nullopt;
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
      const uint32_t byte = bytes_[at + (big ? i : 3 - i)];
      value = value << 8 | byte;
    }
    return value;
  }

  std::vector<uint8_t> bytes_;
  bool bigEndian_ = false;
};

}  // namespace

bool MoCatalog::load(const std::filesystem::path& file) {
  translations_.clear();
  std::string bytes;
  if (readSmallFile(file, largestCatalog, bytes) != FileFault::none) return false;
  MoReader mo(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  if (!mo.readMagic()) return false;
  const auto count = mo.word(8);
  const auto originals = mo.word(12);
  const auto translated = mo.word(16);
  if (!count || !originals || !translated) return false;
  std::unordered_map<std::string, std::string> found;
  for (uint32_t i = 0; i < *count; ++i) {
    const auto english = mo.string(*originals + size_t{i} * 8);
    const auto translation = mo.string(*translated + size_t{i} * 8);
    if (!english || !translation) return false;
    // The empty original is the catalog's own header, not a message.
    if (!english->empty()) found.emplace(*english, *translation);
  }
  translations_ = std::move(found);
  return true;
}

const char* MoCatalog::find(const char* english) const {
  const auto it = translations_.find(english);
  return it == translations_.end() ? nullptr : it->second.c_str();
}

}  // namespace host
