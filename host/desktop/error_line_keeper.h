// SPDX-License-Identifier: GPL-3.0-or-later
// The last line the program wrote to a stream, kept as it goes through: the line that says
// why a run failed, for a message box where nobody reads standard error.
#pragma once

#include <ostream>
#include <streambuf>
#include <string>

namespace desktop {

class ErrorLineKeeper : private std::streambuf {
 public:
  // Watches what goes into `stream` until the keeper ends; the stream still writes it.
  explicit ErrorLineKeeper(std::ostream& stream);
  ~ErrorLineKeeper() override;
  ErrorLineKeeper(const ErrorLineKeeper&) = delete;
  ErrorLineKeeper& operator=(const ErrorLineKeeper&) = delete;

  // The last whole line written, without its end; empty when none was.
  const std::string& lastLine() const { return last_; }

 private:
  int overflow(int c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

  std::ostream& stream_;
  std::streambuf* const passedTo_;
  std::string line_, last_;
};

}  // namespace desktop
