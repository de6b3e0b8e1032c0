// SPDX-License-Identifier: GPL-3.0-or-later
// The program's screens. Each runs until it hands over, and returns the screen to enter next.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "frame/game.h"

namespace game {

// Loads DEDO.BIN and teclaint.bin into the graphics bank: the first steps of start-up,
// done before any window opens. A keyboard map file given as text (--keymap) is read in
// place of teclaint.bin. Returns a one-line message if a file cannot be loaded.
std::optional<std::string> loadDataFiles(
    host::Machine& machine, const std::optional<std::filesystem::path>& keymapText = {});

Screen startUp(Game& game);
Screen mainMenu(Game& game);
Screen shutDown(Game& game);

// The menu's other screens; each ends by entering the main menu again.
Screen redefineKeys(Game& game);
Screen showInstructions(Game& game);
Screen showRecordTable(Game& game);

// Draws the main menu's background: the title picture on a cleared graphics screen.
void showTitlePicture(Game& game);

// The screen loop (frame/screen_loop.cpp) runs each screen from one table, which also
// holds the name the state shows while it runs.
// Sets `game.screen` to the screen's name, runs it, and returns the one it hands over to.
Screen runScreen(Game& game, Screen screen);
// Runs the screens from start-up until the program ends.
void runGame(Game& game);

}  // namespace game
