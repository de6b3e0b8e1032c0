// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/tests/session_championships.h"

#include <sstream>

#include "hall/tests/bot_championship.h"
#include "hall/tests/hall_server.h"
#include "tests/run_caza.h"

namespace testing_support {
namespace {

// The keys of fail_round1.caza as a plain script, up to the menu after its championship,
// where the recording goes on to ask for the record table (its key 4, scan code 05).
std::string firstChampionshipKeys() {
  std::istringstream recording(testRecording("fail_round1.caza"));
  std::string script;
  for (std::string line; std::getline(recording, line);) {
    if (line == "down 05") break;
    if (line.rfind('#', 0) == 0 || line.rfind("check ", 0) == 0) continue;
    script += line + "\n";
  }
  return script;
}

// A championship played from the menu with Enter alone: no shot is fired, the first round
// is lost, and Enter takes the game through the round's results and the record step.
std::string secondChampionshipKeys() {
  std::string script = "wait 10\ntap 1\n";
  for (int i = 0; i < 90; ++i) script += "wait 20\ntap enter\n";
  return script;
}

}  // namespace

std::string twoChampionshipsScript() {
  return firstChampionshipKeys() + secondChampionshipKeys();
}

SessionRecordings twoChampionshipsInOneSession() {
  const std::string first = firstChampionshipKeys();
  const auto folder = scratchDir("session");
  return {recordedBy(first, folder / "first.caza"),
          recordedBy(twoChampionshipsScript(), folder / "both.caza")};
}

}  // namespace testing_support
