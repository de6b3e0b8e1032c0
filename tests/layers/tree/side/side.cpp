// SPDX-License-Identifier: GPL-3.0-or-later
#include "bottom/bottom.h"  // side links bottom, but its list allows nothing of ours

int side() {
  return bottom();
}
