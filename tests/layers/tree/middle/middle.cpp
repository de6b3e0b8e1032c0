// SPDX-License-Identifier: GPL-3.0-or-later
#include "middle/middle.h"

#include "bottom/bottom.h"  // downward: middle links bottom

int middle() {
  return bottom();
}
