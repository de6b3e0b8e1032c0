// SPDX-License-Identifier: GPL-3.0-or-later
// An aid for recording a whole championship in the real window: the key presses the test
// bot would make from a given moment of a game in progress. It replays the recording made
// so far (headless, exactly), lets the bot take over at unit T, and prints what it presses
// up to unit T + H, for record_in_window.sh to send as real key presses:
//   plan_keys DATA_DIR RECORDING_SO_FAR T H  ->  "screen NAME" then "UNIT down|up KEYSYM"...
// The recording gets only what the window received; nothing here writes into it.
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "frame/game_state.h"
#include "frame/screens.h"
#include "host/headless/headless_backend.h"
#include "tests/hunter_bot.h"

namespace {

// The X key names of the keys the bot presses, by scan code.
const std::map<int, std::string> keysyms{{2, "1"},      {5, "4"},       {16, "q"},
                                         {30, "a"},     {24, "o"},      {25, "p"},
                                         {57, "space"}, {28, "Return"}, {1, "Escape"}};

struct Takeover : host::Backend {
  Takeover(host::HeadlessBackend& prefix, testing_support::HunterBot& bot, game::Game& g,
           uint64_t at, uint64_t until)
      : prefix(prefix), bot(bot), game(g), at(at), until(until) {}

  void idle(host::Machine& m) override {
    if (m.unit() < at) {
      prefix.runDueActions(m);
      return;
    }
    if (m.unit() == at) {
      std::cout << "screen " << game.screen << "\n";
      // Keys still held from the recording are let go: the bot starts from none held.
      for (int code = 1; code < 128; ++code) {
        if (m.bank.byte(static_cast<uint16_t>(host::Keyboard::keyDownTable + code)) == 0) continue;
        m.keyboard.scanCodeEvent(static_cast<uint8_t>(code), false);
        if (keysyms.count(code)) std::cout << at << " up " << keysyms.at(code) << "\n";
      }
      m.keyboard.setListener([&m](const host::Keyboard::Event& e) {
        if (e.scanCode && keysyms.count(e.scanCode))
          std::cout << m.unit() << (e.pressed ? " down " : " up ") << keysyms.at(e.scanCode)
                    << "\n";
      });
    }
    // The name is typed by record_in_window.sh itself, with a Backspace among its keys.
    if (m.unit() >= until || game.screen == "recordEntry") {
      m.requestQuit();
      return;
    }
    bot.idle(m);
  }
  void presentNow(host::Machine&) override {}
  void speakerChanged(uint64_t, uint16_t) override {}

  host::HeadlessBackend& prefix;
  testing_support::HunterBot& bot;
  game::Game& game;
  uint64_t at, until;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: plan_keys DATA_DIR RECORDING_SO_FAR T H\n";
    return 2;
  }
  std::ifstream in(argv[2]);
  std::stringstream text;
  text << in.rdbuf();
  // The recording so far has no end line yet: read as a plain script.
  std::string body = text.str();
  body.erase(0, body.find('\n') + 1);
  host::ScriptError error;
  auto script = host::parseScript(body, error);
  if (!script) {
    std::cerr << "plan_keys: line " << error.line + 1 << ": " << error.message << "\n";
    return 2;
  }
  // A last line cut in the middle of its writing is not an error here: it is left out.
  host::Machine m;
  m.setDataDirectory(argv[1]);
  if (game::loadDataFiles(m)) return 1;
  game::Game g(m);
  const uint64_t at = std::stoull(argv[3]);
  script->endUnit = at;  // the prefix ends where the bot takes over, without a quit
  host::HeadlessBackend prefix(std::move(*script), ".");
  testing_support::HunterBot bot(g, "");
  Takeover takeover(prefix, bot, g, at, at + std::stoull(argv[4]));
  m.setBackend(&takeover);
  game::runGame(g);
  return 0;
}
