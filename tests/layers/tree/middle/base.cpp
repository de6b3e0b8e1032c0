// SPDX-License-Identifier: GPL-3.0-or-later
#include "middle/base.h"

int base() {
  return 2;
}
