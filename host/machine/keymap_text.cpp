// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the keyboard map's text.
#include "host/machine/keymap_text.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <system_error>

#include "host/machine/memory_map.h"
#include "host/machine/messages.h"
#include "host/machine/regular_file.h"
#include "host/machine/state_hash.h"
#include "host/machine/utf8_path.h"

namespace host {
namespace {

// A whole field as a number, decimal or 0x.. hex; nothing for anything else.
std::optional<unsigned> number(const std::string& field) {
  // A bare "0x" is too short to count as hex; it is then read as decimal, stops at the x and is
  // refused below.
  const bool hex = field.size() > 2 && field[0] == '0' && (field[1] == 'x' || field[1] == 'X');
  const char* first = field.data() + (hex ? 2 : 0);
  const char* last = field.data() + field.size();
  unsigned value = 0;
  const auto [end, fault] = std::from_chars(first, last, value, hex ? 16 : 10);
  // The number must fill the field: "12a" stops early, and a minus sign or a value too large for
  // unsigned sets `fault`.
  if (fault != std::errc() || end != last || first == last) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::vector<uint8_t>> parseKeymap(std::string_view text, KeymapError& error) {
  // Entries start at 0, which Keyboard::usageEvent takes as a key to ignore.
  std::vector<uint8_t> table(handlerCapacity, 0);
  std::istringstream in{std::string(text)};
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    // The cut comes before the fields are split, so a comment may touch the code, as in "4 30#x".
    // Lines left blank are skipped but still counted, which keeps the reported line number true to
    // the file.
    if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream fields(line);
    std::string usageText, codeText, extra;
    if (!(fields >> usageText)) continue;
    // A missing code leaves `codeText` empty, which number() refuses; a third field lands in
    // `extra` and spoils the line too.
    fields >> codeText >> extra;
    const auto usage = number(usageText);
    const auto code = number(codeText);
    if (!usage || !code || *usage > 255 || *code > 127 || !extra.empty()) {
      error = {lineNumber, tr("expected a usage 0-255 and a scan code 0-127")};
      return std::nullopt;
    }
    // "0x04 0x1E" puts 30 in entry 4. If a usage is listed twice, the later line wins.
    table[*usage] = static_cast<uint8_t>(*code);
  }
  return table;
}

std::optional<std::string> readKeymapFile(const std::filesystem::path& file, std::string& text) {
  int error = 0;
  switch (readSmallFile(file, maxKeymapBytes, text, &error)) {
    case FileFault::none:
      return std::nullopt;
    case FileFault::notRegular:
      return formatMessage(tr("the keyboard map %s is not a regular file"), utf8Path(file).c_str());
    case FileFault::tooBig:
      return formatMessage(tr("the keyboard map %s is larger than %d KB"), utf8Path(file).c_str(),
                           static_cast<int>(maxKeymapBytes / 1024));
    case FileFault::cannotOpen:
    case FileFault::cannotRead:
      break;
  }
  // Zero means no system error was recorded, so the message goes without a reason.
  if (error == 0) {
    return formatMessage(tr("cannot read the keyboard map %s"), utf8Path(file).c_str());
  }
  return formatMessage(tr("cannot read the keyboard map %s: %s"), utf8Path(file).c_str(),
                       systemReason(error).c_str());
}

std::vector<uint8_t> compiledKeymap(const std::vector<uint8_t>& table) {
  // The length in the header is 16 bits wide, so the table must stay below 64 KB.
  const auto header = loadHeader(bankSegment, handlerOffset, static_cast<uint16_t>(table.size()));
  std::vector<uint8_t> bytes(header.size() + table.size());
  std::copy(header.begin(), header.end(), bytes.begin());
  std::copy(table.begin(), table.end(), bytes.begin() + header.size());
  return bytes;
}

std::optional<std::string> loadKeymapFile(const std::filesystem::path& file, GraphicsBank& bank,
                                          uint64_t* checksum) {
  std::string text;
  if (auto error = readKeymapFile(file, text)) return error;
  KeymapError error;
  const auto table = parseKeymap(text, error);
  if (!table)
    return formatMessage("%s:%d: %s", utf8Path(file).c_str(), error.line, error.message.c_str());
  // The whole text has parsed by now, so a bad line leaves the bank untouched. Zero entries are
  // written too, clearing whatever an earlier table held there.
  for (size_t i = 0; i < table->size(); ++i) {
    bank.setByte(static_cast<uint16_t>(handlerOffset + i), (*table)[i]);
  }
  // Hashing the compiled bytes, not the text, means maps that differ only in comments, spacing or
  // number base get the same checksum.
  if (checksum) {
    StateHash hash;
    for (const uint8_t b : compiledKeymap(*table)) hash.addByte(b);
    *checksum = hash.value();
  }
  return std::nullopt;
}

}  // namespace host
