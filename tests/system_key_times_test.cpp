// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: unit
// The X server's own times of key events, carried onto the steady clock: events fetched
// together keep their distances, and a good offset, once seen, is kept.
#include "host/sdl/system_key_times.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

// After GoogleTest: Xlib's macros (None, Bool...) would rename its words.
// clang-format off
#include <SDL_syswm.h>
#include <X11/Xlib.h>
// clang-format on

namespace {

struct Seen {
  const char* what;
  double fetchedAt;  // the steady clock's time as the window fetched it
  uint32_t server;   // the server's milliseconds
  bool pressed;
  double time;  // the time it is given
};

TEST(SystemKeyTimes, EventsFetchedTogetherKeepTheirDistancesAndTheBestOffsetStays) {
  // The server's clock stands 8.5 s behind the steady clock (1000 ms is 9.5 s), and its
  // 32-bit milliseconds wrap (its 49 days pass) between the second event and the third.
  constexpr uint32_t wrapsAt = 5000;
  const Seen sequence[] = {
      {"the first events of a run, fetched after a stall: the first at the fetch", 10.0, 1000, true,
       10.0},
      {"and the next 300 ms after it, though that is after the fetch", 10.0, 1300, false, 10.3},
      {"a prompt event: the offset it shows is better, not the stalled one", 20.001, 11500, true,
       20.001},
      {"after a later stall, each at its own moment", 30.5, 21500, false, 30.001},
      {"", 30.5, 21700, true, 30.201},
      {"a fetch a little late", 40.0, 31400, false, 39.901},
  };
  host::SystemKeyTimes times;
  for (const Seen& s : sequence) {
    SDL_SysWMmsg msg{};
    msg.subsystem = SDL_SYSWM_X11;
    msg.msg.x11.event.type = s.pressed ? KeyPress : KeyRelease;
    msg.msg.x11.event.xkey.time = static_cast<uint32_t>(s.server - wrapsAt);
    SDL_SysWMEvent event{};
    event.type = SDL_SYSWMEVENT;
    event.msg = &msg;
    times.seen(event, s.fetchedAt);
    EXPECT_FALSE(times.take(!s.pressed)) << s.what << ": a key event of the other way";
    times.seen(event, s.fetchedAt);
    const std::optional<double> time = times.take(s.pressed);
    ASSERT_TRUE(time) << s.what;
    EXPECT_NEAR(*time, s.time, 1e-6) << s.what;
  }
}

}  // namespace
