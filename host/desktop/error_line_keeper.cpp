// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/desktop/error_line_keeper.h"

namespace desktop {
namespace {

// A line longer than a message box shows is cut there.
constexpr size_t longestLine = 2000;

}  // namespace

ErrorLineKeeper::ErrorLineKeeper(std::ostream& stream)
    : stream_(stream), passedTo_(stream.rdbuf(this)) {}

ErrorLineKeeper::~ErrorLineKeeper() {
  stream_.rdbuf(passedTo_);
}

int ErrorLineKeeper::overflow(int c) {
  if (c == traits_type::eof()) return traits_type::not_eof(c);
  const char ch = traits_type::to_char_type(c);
  xsputn(&ch, 1);
  return c;
}

std::streamsize ErrorLineKeeper::xsputn(const char* text, std::streamsize count) {
  for (std::streamsize i = 0; i < count; ++i) {
    if (text[i] == '\n') {
      last_ = line_;
      line_.clear();
    } else if (line_.size() < longestLine) {
      line_ += text[i];
    }
  }
  // Whether the stream has anywhere to go is not the keeper's concern: it took it all.
  if (passedTo_) passedTo_->sputn(text, count);
  return count;
}

int ErrorLineKeeper::sync() {
  // A stream that has nowhere to go (caza.exe started from Explorer) fails to flush: that
  // must not stop the stream, or the keeper would see no more.
  if (passedTo_) passedTo_->pubsync();
  return 0;
}

}  // namespace desktop
