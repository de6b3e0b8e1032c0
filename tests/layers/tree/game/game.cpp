// SPDX-License-Identifier: GPL-3.0-or-later
#include <unistd.h>  // the game takes no system header

int game() {
  return 0;
}
