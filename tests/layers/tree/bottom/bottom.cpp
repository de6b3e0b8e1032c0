// SPDX-License-Identifier: GPL-3.0-or-later
#include "bottom/bottom.h"

#include "middle/middle.h"  // upward: bottom links nothing

int bottom() {
  return 1;
}
