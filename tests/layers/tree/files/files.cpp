// SPDX-License-Identifier: GPL-3.0-or-later
#include "middle/base.h"   // downward: files links base, which names its header
#include "middle/panel.h"  // base, in middle's folder, holds none of middle's headers

int files() {
  return base() + panel();
}
