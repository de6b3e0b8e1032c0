// SPDX-License-Identifier: GPL-3.0-or-later
// The effectiveness percentages, rounded down and to the nearest, in exact integer arithmetic.
#include "championship/percentages.h"

namespace game {
namespace {

__extension__ using Wide = unsigned __int128;

// A positive value significand x 2^exponent, with the significand's top bit at bit 63
// (or exactly 2^64 after rounding up).
struct Extended {
  Wide significand;
  int exponent;
};

// Shifts right by `bits`, rounding to nearest, ties to even.
Wide shiftRounded(Wide value, int bits) {
  if (bits <= 0) return value << -bits;
  const Wide kept = value >> bits;
  const Wide rest = value & ((Wide(1) << bits) - 1);
  const Wide half = Wide(1) << (bits - 1);
  return rest > half || (rest == half && (kept & 1)) ? kept + 1 : kept;
}

int bitLength(Wide v) {
  int n = 0;
  for (; v != 0; v >>= 1) ++n;
  return n;
}

// hits / launched rounded to a 64-bit significand. hits is at least 1.
Extended quotient(int hits, int launched) {
  const Wide h = static_cast<Wide>(hits);
  const Wide n = static_cast<Wide>(launched);
  int scale = 64;  // the quotient times 2^scale must reach [2^63, 2^64)
  while ((h << scale) / n < (Wide(1) << 63)) ++scale;
  while ((h << scale) / n >= (Wide(1) << 64)) --scale;
  const Wide numerator = h << scale;
  Wide q = numerator / n;
  const Wide r = numerator % n;
  if (2 * r > n || (2 * r == n && (q & 1))) ++q;
  return {q, -scale};
}

// x times 100, rounded to a 64-bit significand.
Extended timesHundred(Extended x) {
  const Wide product = x.significand * 100;
  const int excess = bitLength(product) - 64;
  return {shiftRounded(product, excess), x.exponent + excess};
}

// The integer part and whether the fraction is below, at or above one half.
struct Split {
  int integer;
  int fractionVersusHalf;  // -1, 0 or +1
};
Split split(Extended x) {
  if (x.exponent >= 0) return {static_cast<int>(x.significand << x.exponent), -1};
  const int bits = -x.exponent;
  const Wide integer = x.significand >> bits;
  const Wide fraction = x.significand & ((Wide(1) << bits) - 1);
  const Wide half = Wide(1) << (bits - 1);
  return {static_cast<int>(integer), fraction < half ? -1 : fraction == half ? 0 : 1};
}

Split percent(int hits, int launched) {
  if (hits <= 0) return {0, -1};
  return split(timesHundred(quotient(hits, launched)));
}

}  // namespace

int16_t percentRoundedDown(int hits, int launched) {
  return static_cast<int16_t>(percent(hits, launched).integer);
}

int16_t percentRoundedToNearest(int hits, int launched) {
  const Split s = percent(hits, launched);
  const bool up = s.fractionVersusHalf > 0 || (s.fractionVersusHalf == 0 && (s.integer & 1));
  return static_cast<int16_t>(s.integer + (up ? 1 : 0));
}

}  // namespace game
