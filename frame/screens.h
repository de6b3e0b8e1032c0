// SPDX-License-Identifier: GPL-3.0-or-later
// The program's screens. Each runs until it hands over, and returns the screen to enter next.
#pragma once

#include <filesystem>
#include <functional>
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
// What the host does as each screen begins and as it ends (the window gives its pads the
// screen's keys, a save file is written), and when the program ends; any may be empty.
struct ScreenHooks {
  std::function<void(Game&, Screen)> screenBegins;
  std::function<void(Game&, Screen)> screenEnded;
  // The program ends (the window closed, a script's end) while this screen runs.
  std::function<void(Game&, Screen)> programEnds;
};
// Runs the screens from start-up until the program ends, or until the machine's backend
// ends it (a closed window, a finished script: QuitRequested ends the loop at once).
void runGame(Game& game, const ScreenHooks& hooks = {});

}  // namespace game
