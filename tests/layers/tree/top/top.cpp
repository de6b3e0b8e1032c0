// SPDX-License-Identifier: GPL-3.0-or-later
#include "top/top.h"

#include "bottom/bottom.h"  // middle links bottom PRIVATE: not for top
#include "middle/middle.h"  // downward

int top() {
  return middle();
}
