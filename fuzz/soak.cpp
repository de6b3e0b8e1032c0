// SPDX-License-Identifier: GPL-3.0-or-later
// caza_soak HOURS: plays the game headless for HOURS of game time, in-process: stretches
// of random keys, and between them whole championships played by the hunter bot. Every
// pass checks the state's invariants. It reports the largest resident set at 1 h, at 10 h
// and at the end, and fails if a rule was broken or memory grew with game time.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "frame/screens.h"
#include "fuzz/game_invariants.h"
#include "fuzz/random_keys.h"
#include "host/script/script.h"
#include "tests/hunter_bot.h"

namespace {

constexpr double unitsPerHour = 3600.0 / host::unitSeconds;
// Random keys play this long between two of the bot's championships.
constexpr uint64_t randomStretchUnits = static_cast<uint64_t>(unitsPerHour / 6);
// A championship takes the bot about ten minutes. Where it finds the game somewhere it
// has no plan for (the random keys have left a record entry half done, say), the random
// keys take over again after this long.
constexpr uint64_t botTurnUnits = static_cast<uint64_t>(unitsPerHour / 2);
// Memory may settle a little after the first hour (allocator pools, the record table),
// but not grow with the hours.
constexpr long allowedGrowthKilobytes = 2048;

long maxResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

struct Tally {
  uint64_t units = 0;  // game time over every program run
  int programRuns = 0;
  int championshipsStarted = 0;
  int championshipsEnded = 0;
  int botChampionships = 0;
  int botTurnsCut = 0;
  long violations = 0;
  uint64_t botDueUnit = randomStretchUnits;  // the bot's next turn, in game time over all runs

  // Counts a broken rule; the first few are told.
  void broken(const std::string& rule) {
    if (violations++ < 10) std::fprintf(stderr, "invariant broken: %s\n", rule.c_str());
  }
};

// The random player most of the time; in the main menu, once its stretch of game time is
// over, a fresh hunter bot plays a championship through, then hands back.
class SoakPlayer : public host::Backend {
 public:
  SoakPlayer(const game::Game& game, std::mt19937& random, Tally& tally)
      : game_(game),
        tally_(tally),
        unitsBefore_(tally.units),
        keys_(
            game, [&random] { return std::optional<uint32_t>(random()); },
            [&tally](const std::string& rule) { tally.broken(rule); }) {}

  void idle(host::Machine& m) override {
    if (bot_) {
      if (auto rule = fuzzing::brokenInvariant(game_)) tally_.broken(*rule);
      bot_->idle(m);
      const bool overdue = m.unit() >= botUntilUnit_;
      if (overdue) ++tally_.botTurnsCut;
      if (bot_->done() || overdue) {
        bot_.reset();
        // The bot leaves its last key held (the record table's), or, cut short, any of
        // its own.
        for (const char* key : {"4", "1", "q", "a", "o", "p", "space", "enter", "s", "k"})
          m.keyboard.scanCodeEvent(host::scanCodeForKey(key), false);
        tally_.botDueUnit = unitsBefore_ + m.unit() + randomStretchUnits;
      }
      return;
    }
    if (game_.screen == "mainMenu" && unitsBefore_ + m.unit() >= tally_.botDueUnit) {
      keys_.releaseAll(m);
      bot_ = std::make_unique<testing_support::HunterBot>(game_, "soak");
      botUntilUnit_ = m.unit() + botTurnUnits;
      ++tally_.botChampionships;
      return;
    }
    keys_.idle(m);
  }
  void presentNow(host::Machine&) override {}
  void speakerChanged(uint64_t, uint16_t) override {}

 private:
  const game::Game& game_;
  Tally& tally_;
  uint64_t unitsBefore_;
  fuzzing::RandomKeys keys_;
  std::unique_ptr<testing_support::HunterBot> bot_;
  uint64_t botUntilUnit_ = 0;
};

// One run of the program, from its start-up until it ends or `untilUnits` of game time in
// all have passed.
void runProgram(std::mt19937& random, Tally& tally, uint64_t untilUnits) {
  host::Machine machine;
  machine.setDataDirectory(CAZA_FUZZ_DATA_DIR);
  if (auto error = game::loadDataFiles(machine)) {
    std::fprintf(stderr, "caza_soak: %s\n", error->c_str());
    std::exit(1);
  }
  game::Game game(machine);
  SoakPlayer player(game, random, tally);
  machine.setBackend(&player);
  ++tally.programRuns;
  const uint64_t before = tally.units;
  for (game::Screen screen = game::Screen::StartUp; screen != game::Screen::Exit;) {
    if (screen == game::Screen::StartChampionship) ++tally.championshipsStarted;
    if (screen == game::Screen::EndChampionship) ++tally.championshipsEnded;
    screen = game::runScreen(game, screen);
    tally.units = before + machine.unit();
    if (tally.units >= untilUnits) break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const double hours = argc > 1 ? std::atof(argv[1]) : 10.0;
  if (hours < 1) {
    std::fprintf(stderr, "usage: caza_soak HOURS (1 or more)\n");
    return 2;
  }
  std::mt19937 random(argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 15u);
  Tally tally;
  const auto start = std::chrono::steady_clock::now();
  const auto end = static_cast<uint64_t>(hours * unitsPerHour);
  // The largest resident set is taken at 1 h and at 10 h of game time, and at the end.
  struct Mark {
    double hours;
    long kilobytes = 0;
  };
  std::vector<Mark> marks{{1}, {10}};
  for (Mark& mark : marks) {
    const auto at = std::min(end, static_cast<uint64_t>(mark.hours * unitsPerHour));
    while (tally.units < at) runProgram(random, tally, at);
    if (tally.units < static_cast<uint64_t>(mark.hours * unitsPerHour)) break;
    mark.kilobytes = maxResidentKilobytes();
    std::printf("%g h of game time: max RSS %ld kB\n", mark.hours, mark.kilobytes);
    std::fflush(stdout);
  }
  while (tally.units < end) runProgram(random, tally, end);
  const long atOneHour = marks[0].kilobytes;
  const long atEnd = maxResidentKilobytes();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "%.2f h of game time in %.0f s: %d program runs, %d championships started (%d by the "
      "bot, %d of its turns cut short), %d ended; %ld invariant violations; max RSS %ld kB at 1 h, "
      "%ld kB at %.2f h\n",
      tally.units / unitsPerHour, seconds, tally.programRuns, tally.championshipsStarted,
      tally.botChampionships, tally.botTurnsCut, tally.championshipsEnded, tally.violations,
      atOneHour, atEnd, tally.units / unitsPerHour);
  if (tally.violations > 0) return 1;
  if (atEnd - atOneHour > allowedGrowthKilobytes) {
    std::printf("memory grew with game time: %ld kB more than at 1 h\n", atEnd - atOneHour);
    return 1;
  }
  return 0;
}
