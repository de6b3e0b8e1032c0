// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/replay_judge.h"

#include <cmath>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "frame/rules_version.h"
#include "frame/screens.h"
#include "hall/bounded_backend.h"
#include "hall/championship_identity.h"
#include "hall/championship_watch.h"
#include "hall/hand_speed.h"
#include "host/headless/headless_backend.h"
#include "host/machine/state_hash.h"
#include "host/run/headless_wiring.h"
#include "host/run/recording_check.h"
#include "host/script/script.h"

namespace hall {
namespace {

// Each call gives a stream at the start of the text, so the check and the replay can each read the
// recording from its first line.
std::unique_ptr<std::istream> textStream(const std::string& text) {
  return std::make_unique<std::istringstream>(text);
}

std::string atLine(int line, const std::string& why) {
  return "line " + std::to_string(line) + ": " + why;
}

// What the first reading refuses before anything is played.
std::optional<std::string> refusalBeforePlay(const run::ScriptCheck& check) {
  // The order matters: the rules, data file and practice tests speak of a recording, and the last
  // dereferences check.recording, so a faulty script or one that is no recording has to be refused
  // first.
  if (check.fault) return atLine(check.fault->line, check.fault->message);
  if (!check.recording) return "not a recording: its first line must be \"# caza recording 1\"";
  // The board ranks the games of one version of the rules, this hall's.
  if (check.otherRules) {
    return "made with rules " + std::to_string(*check.otherRules) + "; this hall judges rules " +
           std::to_string(game::rulesVersion);
  }
  if (check.otherDataFile) return run::otherDataFilesMessage(*check.otherDataFile);
  if (check.recording->practice || check.recording->firstRound != 1) {
    return "a practice run (from round " + std::to_string(check.recording->firstRound) +
           ") is not ranked: only a championship started at round 1 is";
  }
  return std::nullopt;
}

std::string divergence(const host::ReplayDiverged& d) {
  return atLine(d.line, "the replay differs from the recording at unit " + std::to_string(d.unit) +
                            " (screen " + (d.screen.empty() ? "-" : d.screen) + "): recorded " +
                            host::hashText(d.recorded) + ", replayed " +
                            host::hashText(d.replayed));
}

}  // namespace

// At the pace the header gives, one hour is 3600 * 1,193,182 / 2048 = 2,097,390.2 units, rounded
// to 2,097,390.
uint64_t unitsInHours(double hours) {
  return static_cast<uint64_t>(std::llround(hours * 3600.0 / host::unitSeconds));
}

// The text is read twice: checkScript goes through it without playing, then the game plays it
// while the two watchers, hooked in before the start, gather the entries and their names. What is
// wrong with the recording comes back as a refusal; exceptions other than the three caught below
// leave the function.
Verdict judgeRecording(const std::string& recording, const std::filesystem::path& dataDirectory,
                       const ReplayLimits& limits) {
  host::Machine machine;
  machine.setDataDirectory(dataDirectory);
  if (auto error = game::loadDataFiles(machine)) throw std::runtime_error(*error);

  Verdict verdict;
  const run::ScriptCheck check = run::checkScript(textStream(recording), machine);
  if ((verdict.refusal = refusalBeforePlay(check))) return verdict;

  game::Game game(machine);
  run::takeRecordedSettings(*check.recording, game.settings);
  game::ScreenHooks hooks;
  run::startAsRecorded(*check.recording, hooks);
  ChampionshipWatch watch;
  watch.watch(hooks);
  ChampionshipIdentity identity(*check.recording);
  identity.watch(hooks);

  auto reader = std::make_shared<host::ScriptReader>(textStream(recording));
  host::HeadlessBackend headless(
      [reader]() -> std::optional<host::ScriptAction> {
        auto action = reader->next();
        // The text was read through once already: a second reading cannot fail.
        if (reader->failed()) throw std::logic_error(reader->error().message);
        return action;
      },
      {});
  run::wireState(headless, game);
  // Nothing of a recording names a file here: its snapshots are not taken.
  headless.player().setSnapshot({});
  // The machine is given this wrapper rather than the headless backend itself, so that a replay
  // past either limit ends in one of the catches below.
  BoundedBackend bounded(headless, limits.gameUnits, limits.wallTime);
  identity.listen(machine);

  machine.setBackend(&bounded);
  try {
    game::runGame(game, hooks);
  } catch (const host::ReplayDiverged& d) {
    verdict.refusal = divergence(d);
  } catch (const GameTimeExceeded&) {
    verdict.refusal = "the recording plays longer than this hall replays (" +
                      std::to_string(limits.gameUnits) + " units of game time)";
  } catch (const WallTimeExceeded&) {
    verdict.refusal = "the replay took longer than " + std::to_string(limits.wallTime.count()) +
                      " ms of this hall's time";
  }
  // Locals are destroyed in reverse order, so `bounded` goes before `machine`, which must not be
  // left pointing to it.
  machine.setBackend(nullptr);
  // A replay that was stopped ranks nothing, even if a championship had reached its end screen
  // before the stop.
  if (verdict.refusal) return verdict;
  verdict.entries = watch.entries();
  if (verdict.entries.empty()) verdict.refusal = "no championship played to its end screen";
  // The count is taken over the whole recording, so each championship of one session carries the
  // same number.
  const int fast = fastPresses(recording);
  for (size_t i = 0; i < verdict.entries.size(); ++i) {
    verdict.entries[i].fastPresses = fast;
    // Names and entries are paired by position, so both watchers must see the championships in the
    // same order; at() throws if there are fewer names than entries.
    verdict.entries[i].championship = identity.names().at(i);
  }
  return verdict;
}

}  // namespace hall
