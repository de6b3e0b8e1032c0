// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: unit
// Which key presses are faster than a hand: a key pressed again less than 40 ms (23.3
// units of the virtual clock) after its own last press, whatever other keys do between;
// and the board's note beside an entry with ten of them or more.
#include "hall/hand_speed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hall/board_page.h"

namespace {

TEST(HandSpeed, OnlyTheSameKeyPressedAgainTooSoonCounts) {
  struct Case {
    const char* what;
    std::string recording;
    int fast;
  };
  const std::vector<Case> cases = {
      {"23 units apart (39.5 ms)", "at 100\ndown 39\nup 39\nat 123\ndown 39\n", 1},
      {"24 units apart (41.2 ms)", "at 100\ndown 39\nup 39\nat 124\ndown 39\n", 0},
      {"two keys at once", "at 100\ndown 39\ndown 4b\nat 101\ndown 4d\n", 0},
      {"another key between", "at 100\ndown 39\nat 110\ndown 4b\nat 120\ndown 39\n", 1},
      {"each press against the one before it",
       "at 0\ndown 39\nat 20\ndown 39\nat 40\ndown 39\nat 100\ndown 39\n", 2},
      {"no time line: all at unit 0", "down 39\ndown 39\n", 1},
      {"a text line is no press", "at 0\ntext down 39\nat 1\ntext down 39\n", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(hall::fastPresses(c.recording), c.fast) << c.what;
}

TEST(HandSpeed, TheBoardNotesEntriesWithTenFastPressesOrMoreAndSaysItsRule) {
  const std::vector<std::pair<int, bool>> cases = {{0, false}, {9, false}, {10, true}, {57, true}};
  for (const auto& [fast, noted] : cases) {
    hall::StoredEntry e;
    e.id = 7;
    e.rank = 1;
    e.judged.name = "PEA";
    e.judged.fastPresses = fast;
    const std::string note = "(" + std::to_string(fast) + " presses faster than a hand)";
    for (const std::string& page : {hall::boardPage({e}, "all"), hall::entryPage(e)}) {
      EXPECT_EQ(page.find(note) != std::string::npos, noted) << fast << "\n" << page;
      EXPECT_NE(page.find("less than 40 ms after its last press 10 times or more"),
                std::string::npos);
      EXPECT_NE(page.find("an entry may still be a program's"), std::string::npos);
    }
  }
}

}  // namespace
