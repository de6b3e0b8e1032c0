// SPDX-License-Identifier: GPL-3.0-or-later
// One run of the real program that plays two championships, recorded as the game sends it
// to a hall: once after the first championship, and again, from the program's start, after
// the second.
#pragma once

#include <string>

namespace testing_support {

struct SessionRecordings {
  std::string first;  // the session up to the menu after its first championship
  std::string both;   // the whole session: the first championship, then a second
};

// The session as a plain script. The first championship is the keys of the tests'
// fail_round1.caza, as it played them; the second is played with Enter alone, a few times
// a second, until it is over.
std::string twoChampionshipsScript();

// The session recorded by the real program. Each recording is empty, having said why,
// where the program does not end well.
SessionRecordings twoChampionshipsInOneSession();

}  // namespace testing_support
