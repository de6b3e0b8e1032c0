// SPDX-License-Identifier: GPL-3.0-or-later
// The text console a windowed run leaves behind.
#pragma once

namespace host::platform {

// Windows opens a console for a program started from Explorer: the game in its window
// closes it, if no other program shares it (a console it was started from stays). Does
// nothing on other systems, where a program gets no console of its own.
void releaseLoneConsole();

}  // namespace host::platform
