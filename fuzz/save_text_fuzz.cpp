// SPDX-License-Identifier: GPL-3.0-or-later
// The saved records and keys, read from any text (a file, or what a browser's local storage
// holds): a damaged text is refused with a message that can be printed on one line, and what
// is read writes back as a text that reads the same again.
#include <cstdlib>
#include <string>

#include "host/machine/saved_game.h"

namespace {

bool printableLine(const std::string& message) {
  for (const char c : message) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return !message.empty() && message.size() < 400;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto saved = host::fromText(text, error);
  if (!saved) {
    if (!printableLine(error)) std::abort();
    return 0;
  }
  const std::string written = host::toText(*saved);
  const auto back = host::fromText(written, error);
  if (!back || !(*back == *saved) || host::toText(*back) != written) std::abort();
  return 0;
}
