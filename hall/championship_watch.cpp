// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/championship_watch.h"

#include <utility>

#include "frame/records.h"

namespace hall {

// Builds an entry for each championship from two hooks on the game's screens. watch wraps what the
// hooks held, calling that first and then begins or ended. current_ is cleared at
// StartChampionship, gains a round as each JudgeRound ends and its time at EndChampionship, and
// moves to entries_ when RecordEntry ends; one broken off earlier leaves no entry.
void ChampionshipWatch::watch(game::ScreenHooks& hooks) {
  hooks.screenBegins = [this, before = std::move(hooks.screenBegins)](game::Game& game,
                                                                      game::Screen screen) {
    // A hook may have been empty, and calling an empty std::function throws.
    if (before) before(game, screen);
    begins(game, screen);
  };
  hooks.screenEnded = [this, before = std::move(hooks.screenEnded)](game::Game& game,
                                                                    game::Screen screen) {
    if (before) before(game, screen);
    ended(game, screen);
  };
}

void ChampionshipWatch::begins(const game::Game& game, game::Screen screen) {
  switch (screen) {
    case game::Screen::StartChampionship:
      current_ = JudgedEntry{};
      break;
    case game::Screen::JudgeRound: {
      // The results screen has counted the round; the verdict moves on to the next one.
      const game::RoundResults& r = game.results;
      // The last field, `passed`, stays false until ended() reads the verdict.
      round_ = RoundFigures{game.championship.roundNumber,
                            game.tally.shotsFired,
                            r.totalLaunched,
                            r.totalHits,
                            r.overallPercent,
                            r.platesPercent,
                            r.rabbitsPercent,
                            r.ducksPercent,
                            false};
      break;
    }
    case game::Screen::EndChampionship:
      current_.endedAt = game.machine.unit();
      break;
    // Decided before the screen runs, as the table may change during it. The score must beat the
    // last position: against 500, 501 is entered and 500 is not.
    case game::Screen::RecordEntry:
      // The name is asked for only where the score goes into the table; otherwise the
      // name the game holds is the last player's.
      nameEntered_ =
          !game.settings.practice && game.championship.championshipScore >
                                         game.records.recordScores[game::recordPositions - 1];
      break;
    default:
      break;
  }
}

void ChampionshipWatch::ended(const game::Game& game, game::Screen screen) {
  if (screen == game::Screen::JudgeRound) {
    round_.passed = game.championship.roundPassed;
    if (round_.passed) ++current_.roundsPassed;
    current_.rounds.push_back(round_);
  } else if (screen == game::Screen::RecordEntry) {
    current_.score = game.championship.championshipScore;
    current_.name =
        nameEntered_ && !game.playerName.empty() ? game.playerName : game::defaultPlayerName;
    entries_.push_back(std::move(current_));
    // A moved-from entry has no set content, so it is made anew.
    current_ = JudgedEntry{};
  }
}

}  // namespace hall
