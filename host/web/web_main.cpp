// SPDX-License-Identifier: GPL-3.0-or-later
// caza for the page: the program entry of the browser build. Loads the data files the page
// fetched, runs the game's screens on the page backend, keeps the record table and the
// control keys in the browser's local storage, and answers the page's test hooks.
//
// The desktop entry (host/main.cpp) does the same few steps around its command line; what
// they share is small enough to be written twice rather than bent into a common shape.
#include <emscripten.h>

#include <charconv>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>

#include "frame/game_state.h"
#include "frame/screens.h"
#include "host/headless/state_json.h"
#include "host/web/web_backend.h"

namespace {

// Where the page puts the data files it fetched, in the program's file system.
constexpr const char* dataDirectory = "/data";

game::Game* activeGame = nullptr;
std::string lastText;  // the buffer handed to the page by caza_web_state

// ---- what the browser keeps: the record table and the control keys ----------------------
// One line for each record position, "score name", then one line of the six control keys'
// scan codes.

std::string savedText(const game::Game& game) {
  std::ostringstream out;
  const game::Records& r = game.records;
  for (int i = 0; i < game::recordPositions; ++i)
    out << r.recordScores[i] << ' ' << r.recordNames[i] << '\n';
  for (uint16_t address : game.controls.keyAddresses)
    out << address - game.controls.keyTableBase << ' ';
  out << '\n';
  return out.str();
}

// Takes back what savedText wrote; anything else leaves the game as it is.
void restoreSaved(game::Game& game, const std::string& text) {
  std::istringstream in(text);
  game::Records records;
  for (int i = 0; i < game::recordPositions; ++i) {
    int score = -1;
    if (!(in >> score) || score < 0 || score > 5000 || in.get() != ' ') return;
    std::getline(in, records.recordNames[i]);
    records.recordScores[i] = static_cast<int16_t>(score);
  }
  game::Controls controls = game.controls;
  for (uint16_t& address : controls.keyAddresses) {
    int scanCode = 0;
    if (!(in >> scanCode) || scanCode < 1 || scanCode > 127) return;
    address = static_cast<uint16_t>(controls.keyTableBase + scanCode);
  }
  game.records = records;
  game.controls = controls;
}

EM_JS(void, pageFailed, (const char* message), { Module.cazaPage.failed(UTF8ToString(message)); });
EM_JS(void, pageEnded, (), { Module.cazaPage.ended(); });

// The screen loop of runGame, with the browser's keeping around it: what was kept is put
// back once start-up has set the defaults, and kept again whenever a screen hands over.
void runScreensKeeping(game::Game& game) {
  game::Screen screen = game::runScreen(game, game::Screen::StartUp);
  restoreSaved(game, host::loadSavedText());
  std::string kept = savedText(game);
  while (screen != game::Screen::Exit) {
    screen = game::runScreen(game, screen);
    if (std::string now = savedText(game); now != kept) {
      kept = std::move(now);
      host::storeSavedText(kept);
    }
  }
}

}  // namespace

int main() {
  host::Machine machine;
  machine.setDataDirectory(dataDirectory);
  if (auto error = game::loadDataFiles(machine)) {
    pageFailed(error->c_str());
    return 1;
  }
  game::Game game(machine);
  host::WebBackend backend;
  machine.setBackend(&backend);
  activeGame = &game;
  try {
    runScreensKeeping(game);
  } catch (const host::QuitRequested&) {
    // The page went away.
  }
  activeGame = nullptr;
  machine.setBackend(nullptr);
  pageEnded();
  return 0;
}

// ---- the page's test hooks ---------------------------------------------------------------

extern "C" {

// The game's state as the headless snapshots write it (NAME.json), "" before the game runs.
EMSCRIPTEN_KEEPALIVE const char* caza_web_state() {
  if (!activeGame) return "";
  nlohmann::json state;
  host::JsonFields fields(state);
  game::visitState(*activeGame, fields);
  lastText = state.dump();
  return lastText.c_str();
}

}  // extern "C"
