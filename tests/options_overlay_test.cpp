// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: unit
// The options over a round, in the window through SDL's own event queue on its dummy video
// driver: the game stands still while they are open exactly as it does without focus, and
// no key pressed in them reaches it (Esc, which ends the program in a round, among them).
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "frame/screens.h"
#include "host/entry/state_probe.h"
#include "host/machine/machine.h"
#include "host/sdl/sdl_backend.h"

namespace {

constexpr uint8_t usageOne = 0x1E;  // the menu's first choice: a championship
constexpr uint64_t pressUnit = 600, pauseUnit = 1800;
constexpr uint64_t endUnit = pauseUnit + 3 * 18 * host::unitsPerTick;  // 3 s later

SDL_Event keyEvent(SDL_Scancode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = key;
  return e;
}
SDL_Event focusEvent(bool gained) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
  return e;
}
std::vector<SDL_Event> taps(std::initializer_list<SDL_Scancode> keys) {
  std::vector<SDL_Event> events;
  for (SDL_Scancode k : keys) {
    events.push_back(keyEvent(k, true));
    events.push_back(keyEvent(k, false));
  }
  return events;
}

// Events pushed into SDL's queue after a wait in real time.
struct Later {
  int milliseconds;
  std::vector<SDL_Event> events;
};

// The window's backend, with the championship started by a key on the machine itself at a
// known unit, and SDL events pushed at `pauseUnit` (`pause`) and then moments later in real
// time (`later`), while the window stands still and after.
class Driver : public host::Backend {
 public:
  Driver(host::SdlBackend& window, std::vector<SDL_Event> pause, std::vector<Later> later)
      : window_(window), pause_(std::move(pause)), resume_(std::move(later)) {}
  ~Driver() override {
    if (later_.joinable()) later_.join();
  }

  void idle(host::Machine& m) override {
    if (m.unit() == pressUnit) m.keyboard.usageEvent(usageOne, true, 0);
    if (m.unit() == pressUnit + 64) m.keyboard.usageEvent(usageOne, false, 0);
    if (m.unit() == pauseUnit) {
      screenAtPause = std::string(m.keyboard.gameHandlerInstalled() ? "game's keys" : "");
      for (SDL_Event e : pause_) SDL_PushEvent(&e);
      later_ = std::thread([this] {
        for (Later& batch : resume_) {
          std::this_thread::sleep_for(std::chrono::milliseconds(batch.milliseconds));
          for (SDL_Event& e : batch.events) SDL_PushEvent(&e);
        }
      });
    }
    if (m.unit() >= endUnit) m.requestQuit();
    window_.idle(m);
  }
  void presentNow(host::Machine& m) override { window_.presentNow(m); }
  void speakerChanged(uint64_t unit, uint16_t divisor) override {
    window_.speakerChanged(unit, divisor);
  }

  std::string screenAtPause;

 private:
  host::SdlBackend& window_;
  std::vector<SDL_Event> pause_;
  std::vector<Later> resume_;
  std::thread later_;
};

struct Outcome {
  uint64_t hash = 0;
  std::string screen;
  double seconds = 0;  // in real time
};

class OptionsOverRound : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* driver = std::getenv("SDL_VIDEODRIVER")) savedDriver_ = driver;
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
  void TearDown() override {
    if (savedDriver_) {
      ::setenv("SDL_VIDEODRIVER", savedDriver_->c_str(), 1);
    } else {
      ::unsetenv("SDL_VIDEODRIVER");
    }
  }

  // A championship played to 3 s after `pauseUnit`, eight times faster than real time.
  Outcome play(std::vector<SDL_Event> pause, std::vector<Later> later) {
    host::Machine m;
    m.setDataDirectory(CAZA_BUILD_DIR);
    if (game::loadDataFiles(m)) {
      ADD_FAILURE() << "no data files";
      return {};
    }
    host::SdlOptions options;
    options.mute = true;
    options.speed = 8;
    options.allowInvisibleDisplay = true;
    host::SdlBackend window(std::move(options));
    std::string error;
    if (!window.open(m, error)) {
      ADD_FAILURE() << error;
      return {};
    }
    Driver driver(window, std::move(pause), std::move(later));
    m.setBackend(&driver);
    game::Game g(m);
    game::ScreenHooks hooks;
    const auto start = std::chrono::steady_clock::now();
    game::runGame(g, hooks);
    m.setBackend(nullptr);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(driver.screenAtPause, "game's keys") << "paused in a round";
    return {entry::stateProbe(g).hash(), std::string(g.screen), took.count()};
  }

  std::optional<std::string> savedDriver_;
};

TEST_F(OptionsOverRound, StandStillAsWithoutFocusAndKeepTheirKeys) {
  const Outcome unfocused = play({focusEvent(false)}, {{300, {focusEvent(true)}}});
  // Open; fire and a sight's key pressed, the menu's own keys, a scaling chosen; closed with
  // F10, opened again at once and closed with Esc (which ends the program when held in a
  // round); the keys let go of well after.
  std::vector<SDL_Event> inside = {keyEvent(SDL_SCANCODE_SPACE, true),
                                   keyEvent(SDL_SCANCODE_Q, true)};
  for (SDL_Event e : taps({SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN,
                           SDL_SCANCODE_RETURN, SDL_SCANCODE_F10, SDL_SCANCODE_F10})) {
    inside.push_back(e);
  }
  inside.push_back(keyEvent(SDL_SCANCODE_ESCAPE, true));
  const std::vector<SDL_Event> released = {keyEvent(SDL_SCANCODE_SPACE, false),
                                           keyEvent(SDL_SCANCODE_ESCAPE, false),
                                           keyEvent(SDL_SCANCODE_Q, false)};
  const Outcome options = play(taps({SDL_SCANCODE_F10}), {{300, inside}, {100, released}});
  const Outcome untouched = play({}, {});
  EXPECT_EQ(options.screen, "roundLoop");
  EXPECT_EQ(options.hash, unfocused.hash) << host::hashText(options.hash);
  EXPECT_EQ(options.hash, untouched.hash) << "the game saw a key of the options'";
  // Both stood still for the moment in real time the events took to come.
  EXPECT_GT(options.seconds, untouched.seconds + 0.2);
  EXPECT_GT(unfocused.seconds, untouched.seconds + 0.2);
}

}  // namespace
