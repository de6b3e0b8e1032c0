// SPDX-License-Identifier: GPL-3.0-or-later
// The screen loop and its table: every screen's name, as snapshots show it, and the
// function that runs it.
#include <array>

#include "championship/championship.h"
#include "frame/screens.h"
#include "round/round.h"

namespace game {
namespace {

struct ScreenEntry {
  Screen screen;
  std::string_view name;  // written into the state as `screen` while it runs
  Screen (*run)(Game&);
};

// In the order of the Screen enum; Exit has no entry.
constexpr std::array<ScreenEntry, static_cast<size_t>(Screen::Exit)> screenTable{{
    {Screen::StartUp, "startUp", startUp},
    {Screen::MainMenu, "mainMenu", mainMenu},
    {Screen::StartChampionship, "startChampionship", startChampionship},
    {Screen::StartRound, "startRound", startRound},
    {Screen::RoundLoop, "roundLoop", roundLoop},
    {Screen::ShowRoundResults, "showRoundResults", showRoundResults},
    {Screen::JudgeRound, "judgeRound", judgeRound},
    {Screen::ChampionshipWon, "championshipWon", championshipWon},
    {Screen::EndChampionship, "endChampionship", endChampionship},
    {Screen::RecordEntry, "recordEntry", recordEntry},
    {Screen::RedefineKeys, "redefineKeys", redefineKeys},
    {Screen::Instructions, "showInstructions", showInstructions},
    {Screen::RecordTable, "showRecordTable", showRecordTable},
    {Screen::ShutDown, "shutDown", shutDown},
}};

constexpr bool tableFollowsTheEnum() {
  for (size_t i = 0; i < screenTable.size(); ++i) {
    if (static_cast<size_t>(screenTable[i].screen) != i) return false;
  }
  return true;
}
static_assert(tableFollowsTheEnum(), "the screen table must list the screens in enum order");

}  // namespace

Screen runScreen(Game& game, Screen screen) {
  if (screen == Screen::Exit) return Screen::Exit;
  const ScreenEntry& entry = screenTable[static_cast<size_t>(screen)];
  game.screen = entry.name;
  return entry.run(game);
}

void runGame(Game& game, const ScreenHooks& hooks) {
  Screen screen = Screen::StartUp;
  try {
    while (screen != Screen::Exit) {
      if (hooks.screenBegins) hooks.screenBegins(game, screen);
      const Screen next = runScreen(game, screen);
      if (hooks.screenEnded) hooks.screenEnded(game, screen);
      screen = next;
    }
  } catch (const host::QuitRequested&) {
    // The window was closed or the script has ended: the game ends at once.
    if (hooks.programEnds) hooks.programEnds(game, screen);
  }
}

}  // namespace game
