// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A header of middle's folder with no source of its own: middle's, not base's.
inline int panel() {
  return 3;
}
