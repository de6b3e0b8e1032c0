// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "top/top.h"  // upward, from a header of bottom's folder
