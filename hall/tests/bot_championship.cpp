// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/tests/bot_championship.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "frame/game.h"
#include "frame/screens.h"
#include "tests/hunter_bot.h"
#include "tests/play_with_bot.h"
#include "tests/run_caza.h"

namespace testing_support {

std::string botChampionshipScript() {
  host::Machine m;
  m.setDataDirectory(CAZA_BUILD_DIR);
  if (auto error = game::loadDataFiles(m)) {
    std::cerr << "the bot cannot play: " << *error << "\n";
    return {};
  }
  game::Game g(m);
  HunterBot bot(g, "q");
  playWithBot(g, bot);
  return bot.script();
}

std::string withNameTyped(const std::string& botScript, const std::string& name) {
  // The name is the last thing typed: its key's last press and release.
  std::string script = botScript;
  const size_t down = script.rfind("\ndown q\n");
  const size_t up = script.rfind("\nup q\n");
  if (down == std::string::npos || up == std::string::npos || up < down) return {};
  script.replace(up + 1, 4, "# the name typed");
  script.replace(down + 1, 6, "text " + name);
  return script;
}

std::string recordedBy(const std::string& script, const std::filesystem::path& file) {
  const Run run = runCaza(script + "units 64\n", "--record '" + file.string() + "'");
  if (run.exitStatus != 0) {
    std::cerr << "caza --record ended with " << run.exitStatus << ": " << run.errors << "\n";
    return {};
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace testing_support
