// SPDX-License-Identifier: GPL-3.0-or-later
// A recording (or any script) replayed as the program and the page replay one: read through
// once to check it, then played from a second reading with its state checks compared, on
// the entry layer's screen loop. The state's invariants are checked at every pass; a check
// that differs ends the replay, as it does in the program. Game time is capped so that one
// input plays within a second or so.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "frame/screens.h"
#include "fuzz/game_data.h"
#include "fuzz/game_invariants.h"
#include "host/run/data_checksum.h"
#include "host/run/recording_check.h"
#include "host/run/replay.h"

namespace {

// Two minutes of game time: the longest of the seed recordings fits.
constexpr uint64_t maxUnits = static_cast<uint64_t>(120 / host::unitSeconds);

// What a window would add to the replay: here, the invariants checked at every pass.
class InvariantBackend : public host::Backend {
 public:
  explicit InvariantBackend(const game::Game& game) : game_(game) {}
  void idle(host::Machine&) override {
    if (const auto broken = fuzzing::brokenInvariant(game_)) {
      std::fprintf(stderr, "invariant broken: %s\n", broken->c_str());
      std::abort();
    }
  }
  void presentNow(host::Machine&) override {}
  void speakerChanged(uint64_t, uint16_t) override {}

 private:
  const game::Game& game_;
};

std::unique_ptr<host::ScriptReader> readerOf(const std::string& text) {
  return std::make_unique<host::ScriptReader>(std::make_unique<std::istringstream>(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto check = readerOf(text);
  const std::optional<host::RecordingHeader> header = check->recording();
  uint64_t lastUnit = 0;
  while (const auto action = check->next()) lastUnit = action->unit;
  if (check->failed() || lastUnit > maxUnits) return 0;

  host::Machine machine;
  fuzzing::loadGameData(machine);
  game::Game game(machine);
  if (header) {
    // The program refuses a recording made with other data files; the replay is played all
    // the same, since a fuzzed header hardly ever names the right checksums.
    (void)host::firstDifferingDataFile(*header, machine);
    run::takeRecordedSettings(*header, game.settings);
  }
  std::shared_ptr<host::ScriptReader> reader = readerOf(text);
  InvariantBackend invariants(game);
  run::Replay replay([reader] { return reader->next(); }, game, invariants);
  machine.setBackend(&replay.backend());
  try {
    game::runGame(game);
  } catch (const host::ReplayDiverged& d) {
    if (d.line < 1 || d.recorded == d.replayed) std::abort();
  }
  machine.setBackend(nullptr);
  // The second reading read what the first checked.
  if (reader->failed()) std::abort();
  return 0;
}
