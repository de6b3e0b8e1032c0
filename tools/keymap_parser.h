// Reading the keyboard map of assets/keymap.txt: "usage scancode" pairs, one a line ('#'
// starts a comment; hex as 0x..), into the handler's translation table.
#pragma once

#include <cstdint>
#include <exception>
#include <istream>
#include <sstream>
#include <string>
#include <vector>

namespace tools {

// Fills `table` (256 entries, by USB HID usage code) from `in`. Returns 0, or the number
// of the first line that is not a usage 0-255 and a scan code 0-127.
inline int parseKeymap(std::istream& in, std::vector<uint8_t>& table) {
  table.assign(256, 0);
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream fields(line);
    std::string usageText, codeText;
    if (!(fields >> usageText)) continue;
    unsigned long usage = 256, code = 256;
    try {
      fields >> codeText;
      usage = std::stoul(usageText, nullptr, 0);
      code = std::stoul(codeText, nullptr, 0);
    } catch (const std::exception&) {
    }
    if (usage > 255 || code > 127) return lineNumber;
    table[usage] = static_cast<uint8_t>(code);
  }
  return 0;
}

}  // namespace tools
