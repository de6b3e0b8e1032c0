// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: unit
// The keeper of the last line written to standard error, which caza.exe shows in a message
// box when nobody reads that stream.
#include "host/desktop/error_line_keeper.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>

namespace {

TEST(ErrorLineKeeper, KeepsTheLastWholeLineAndStillWritesEverything) {
  std::ostringstream stream;
  std::streambuf* const own = stream.rdbuf();
  {
    desktop::ErrorLineKeeper keeper(stream);
    stream << "caza: a settings line cannot be read\n"
           << "caza: cannot open " << 7 << "\n";
    stream << "half a line";
    EXPECT_EQ(keeper.lastLine(), "caza: cannot open 7");
  }
  EXPECT_EQ(stream.rdbuf(), own);
  EXPECT_EQ(stream.str(), "caza: a settings line cannot be read\ncaza: cannot open 7\nhalf a line");
}

// Standard error with nowhere to go, as caza.exe's is when Explorer starts it: every
// write and flush fails.
class NowhereBuffer : public std::streambuf {
  int overflow(int) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
  int sync() override { return -1; }
};

TEST(ErrorLineKeeper, SeesTheWholeLineWhereTheStreamHasNowhereToGo) {
  NowhereBuffer nowhere;
  std::ostream stream(&nowhere);
  stream.setf(std::ios::unitbuf);  // as std::cerr: flushed after every output
  desktop::ErrorLineKeeper keeper(stream);
  stream << "caza: "
         << "cannot open the file DEDO.BIN"
         << "\n";
  EXPECT_EQ(keeper.lastLine(), "caza: cannot open the file DEDO.BIN");
  EXPECT_TRUE(stream.good());
}

}  // namespace
