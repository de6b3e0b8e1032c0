// SPDX-License-Identifier: GPL-3.0-or-later
// The championship's screens after each round: the results, the verdict, the
// congratulation, the end screen and the record entry.
#pragma once

#include <string>

#include "frame/game.h"

namespace game {

// The 80-column statistics of the round just played; its verdict follows.
Screen showRoundResults(Game& game);
// The verdict line, the score, and the way on: the next round, the congratulation or the end.
Screen judgeRound(Game& game);
Screen championshipWon(Game& game);
Screen endChampionship(Game& game);
// The last step of every championship: a new record's name, then the record table.
Screen recordEntry(Game& game);

// The figures of the results screen, from the round tally.
RoundResults computeResults(const RoundTally& tally);
// Whether the round passes on these figures.
bool roundIsPassed(const RoundResults& results);
// The name taken from a typed line: after leading blanks and tabs, the text inside
// double quotes, or up to the first comma.
std::string nameFromTypedLine(const std::string& line);

}  // namespace game
