// SPDX-License-Identifier: GPL-3.0-or-later
// A text read as a stream a slice at a time, the thread handed back to the page whenever the
// reading has held it for long: a long recording is read without freezing the page.
#pragma once

#include <istream>
#include <streambuf>
#include <string_view>

namespace host {

class PacedTextBuffer : public std::streambuf {
 public:
  // `text` must outlive the buffer.
  explicit PacedTextBuffer(std::string_view text) : text_(text) {}

 protected:
  int_type underflow() override;

 private:
  std::string_view text_;
  size_t next_ = 0;  // where the next slice starts
  double lastYield_ = 0;
};

class PacedTextStream : public std::istream {
 public:
  explicit PacedTextStream(std::string_view text) : std::istream(nullptr), buffer_(text) {
    rdbuf(&buffer_);
  }

 private:
  PacedTextBuffer buffer_;
};

}  // namespace host
