// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/web/paced_text_stream.h"

#include <emscripten.h>

#include <algorithm>

namespace host {
namespace {

constexpr size_t sliceBytes = 16 * 1024;
// Reading hands the page its thread at least this often.
constexpr double longestHoldMilliseconds = 16;

}  // namespace

PacedTextBuffer::int_type PacedTextBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (next_ >= text_.size()) return traits_type::eof();
  if (const double now = emscripten_get_now(); now - lastYield_ > longestHoldMilliseconds) {
    if (lastYield_ > 0) emscripten_sleep(0);
    lastYield_ = emscripten_get_now();
  }
  // The stream only reads: the slice is handed out of the text as it is.
  char* begin = const_cast<char*>(text_.data() + next_);
  const size_t size = std::min(sliceBytes, text_.size() - next_);
  setg(begin, begin, begin + size);
  next_ += size;
  return traits_type::to_int_type(*gptr());
}

}  // namespace host
