// SPDX-License-Identifier: GPL-3.0-or-later
// The effectiveness percentages of the results screen, computed as the machine's
// floating point with a 64-bit significand would: the quotient hits / launched rounded to
// 64 bits, then times 100 rounded again, then converted to an integer. Done here in exact
// integer arithmetic so that every platform gets the same figures, whatever its long double.
#pragma once

#include <cstdint>

namespace game {

// 100 x hits / launched, rounded down. `launched` must be positive.
int16_t percentRoundedDown(int hits, int launched);
// 100 x hits / launched, rounded to the nearest integer, an exact half to the even one.
int16_t percentRoundedToNearest(int hits, int launched);

}  // namespace game
