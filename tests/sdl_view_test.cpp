// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: unit
// The window backend's arithmetic: where the window and the picture in it go, and when the
// speaker's changes are heard from the sound device.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/machine/machine.h"
#include "host/present/crt_look.h"
#include "host/sdl/screen_view.h"
#include "host/sdl/speaker_stream.h"
#include "host/sdl/window_place.h"
#include "host/sdl/window_size.h"

namespace {

TEST(ScreenView, FourByThreeLetterboxesInAnyWindow) {
  struct Case {
    int w, h;
    host::ViewRect want;
  } cases[] = {
      {960, 720, {0, 0, 960, 720}},                              // the window as opened
      {1000, 500, {166, 0, 667, 500}},                           // wide: bars left and right
      {800, 800, {0, 100, 800, 600}},                            // tall: bars above and below
      {1920, 1080, {240, 0, 1440, 1080}}, {0, 0, {0, 0, 0, 0}},  // minimised
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::fourByThree(c.w, c.h), c.want) << c.w << "x" << c.h;
  }
}

TEST(ScreenView, WholeFactorsCoverTheShownSizeWithinTheTextureLimit) {
  struct Case {
    int srcW, srcH, shownW, shownH, maxW, maxH;
    host::ScaleFactors want;
  } cases[] = {
      {320, 200, 960, 720, 0, 0, {3, 4}},            // exact width, 800 >= 720 rows
      {320, 200, 667, 500, 0, 0, {3, 3}},            // 960x600 shrunk to 667x500
      {640, 200, 667, 500, 0, 0, {2, 3}},            // 80 columns: half the horizontal factor
      {320, 200, 200, 150, 0, 0, {1, 1}},            // smaller than native: never below 1
      {320, 200, 5000, 4000, 4096, 4096, {12, 20}},  // kept within the renderer's limit
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::wholeFactors(c.srcW, c.srcH, c.shownW, c.shownH, c.maxW, c.maxH), c.want)
        << c.srcW << "x" << c.srcH << " -> " << c.shownW << "x" << c.shownH;
  }
}

// The software path's layout: every source row the same whole number of shown rows, and
// the rest single blended rows between two source rows, never two in a row and never at
// the picture's outer edges.
TEST(ScreenView, SharpLayoutGivesEveryPixelTheSameWholeSize) {
  struct Case {
    int source, shown, whole, blended;
  } cases[] = {
      {320, 960, 3, 0},                        // the window as opened: exactly 3
      {200, 720, 3, 120},                      // its rows: 3 each, 120 blended between
      {320, 1000, 3, 40},                      // a dragged window
      {640, 960, 1, 320},                      // 80 columns
      {200, 200, 1, 0},   {200, 399, 1, 199},  // a blended row at every edge
  };
  for (const Case& c : cases) {
    const auto layout = host::sharpLayout(c.source, c.shown);
    ASSERT_EQ(static_cast<int>(layout.size()), c.shown) << c.source << " -> " << c.shown;
    std::vector<int> pureCount(c.source);
    int blended = 0;
    for (size_t i = 0; i < layout.size(); ++i) {
      const host::SharpSample s = layout[i];
      if (!s.blended) {
        ++pureCount[s.from];
        continue;
      }
      ++blended;
      // A blend sits between the last pure row of `from` and the first of `from + 1`.
      ASSERT_TRUE(i > 0 && i + 1 < layout.size()) << c.shown << " at " << i;
      EXPECT_EQ(layout[i - 1], (host::SharpSample{s.from, false})) << c.shown << " at " << i;
      EXPECT_EQ(layout[i + 1], (host::SharpSample{s.from + 1, false})) << c.shown << " at " << i;
    }
    EXPECT_EQ(blended, c.blended) << c.source << " -> " << c.shown;
    for (int row = 0; row < c.source; ++row) {
      ASSERT_EQ(pureCount[row], c.whole) << c.source << " -> " << c.shown << ", row " << row;
    }
  }
  // Smaller than the picture (a window dragged tiny): the nearest row, in order.
  const auto small = host::sharpLayout(320, 160);
  ASSERT_EQ(small.size(), 160u);
  EXPECT_EQ(small[1], (host::SharpSample{2, false}));
}

void changedRowsMatchAWholeLayout(host::Scaling scaling, host::ShownLook* look) {
  struct Size {
    int w, h;
  } sizes[] = {
      {960, 720},   // the window as opened: blended rows only
      {1000, 750},  // blended columns and rows
      {533, 399},   // a blended row at every edge between two picture rows
      {160, 120},   // smaller than the picture: the nearest rows
  };
  struct Rows {
    int from, to;  // picture rows [from, to) drawn anew
  };
  const std::vector<std::vector<Rows>> changes = {
      {},  // nothing: nothing laid out
      {{0, 1}},
      {{199, 200}},                      // the picture's edges
      {{57, 58}},                        // one row between two blends
      {{10, 12}, {13, 14}, {150, 190}},  // bands a row apart, and far apart
      {{0, 200}},
  };
  uint32_t seed = 1;
  const auto random = [&] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
  host::Image before{320, 200, std::vector<uint32_t>(320 * 200)};
  for (uint32_t& p : before.pixels) p = random() & 0xFFFFFF;
  for (const Size& size : sizes) {
    const int pitch = size.w * 4;
    for (size_t c = 0; c < changes.size(); ++c) {
      const std::string what =
          std::to_string(size.w) + "x" + std::to_string(size.h) + ", change " + std::to_string(c);
      host::Enlargement kept;
      kept.setLook(look);
      kept.fit(before.width, before.height, size.w, size.h, scaling);
      std::vector<uint32_t> shown(static_cast<size_t>(size.w) * size.h);
      ASSERT_EQ(kept.changedRows(before), (std::vector<host::ShownRows>{{0, size.h}})) << what;
      kept.layOut(before, {0, size.h}, shown.data(), pitch);
      kept.keep(before);

      host::Image after = before;
      int changedRows = 0;
      for (const Rows& rows : changes[c]) {
        for (int y = rows.from; y < rows.to; ++y) {
          for (int x = 0; x < after.width; ++x) {
            after.pixels[y * after.width + x] = random() & 0xFFFFFF;
          }
        }
        changedRows += rows.to - rows.from;
      }
      int laidOut = 0;
      for (const host::ShownRows rows : kept.changedRows(after)) {
        kept.layOut(after, rows, &shown[static_cast<size_t>(rows.first) * size.w], pitch);
        laidOut += rows.last - rows.first;
      }
      kept.keep(after);
      // Never the whole picture again for a few rows changed.
      EXPECT_LE(laidOut, (changedRows + 2 * int(changes[c].size())) * size.h / 200 + 1) << what;

      host::Enlargement fresh;
      fresh.setLook(look);
      fresh.fit(after.width, after.height, size.w, size.h, scaling);
      std::vector<uint32_t> whole(shown.size());
      fresh.layOut(after, {0, size.h}, whole.data(), pitch);
      const auto differ = std::mismatch(shown.begin(), shown.end(), whole.begin()).first;
      ASSERT_TRUE(differ == shown.end())
          << what << ": first wrong at row " << (differ - shown.begin()) / size.w;
      EXPECT_TRUE(kept.changedRows(after).empty()) << what;
    }
  }
}

// The processor's enlargement lays out again only the shown rows of the picture rows that
// changed: what it leaves and what it draws anew must be exactly a whole layout of the new
// picture, blended rows at the edges of each change included, in every scaling, and with
// the look laid over each row once.
TEST(ScreenView, ChangedRowsLaidOutAloneMatchAWholeLayout) {
  host::CrtLook crt;
  for (const auto& [scalingName, label, scaling] : host::scalings) {
    for (host::ShownLook* look :
         {static_cast<host::ShownLook*>(nullptr), static_cast<host::ShownLook*>(&crt)}) {
      SCOPED_TRACE(std::string(scalingName) + (look ? ", crt" : ", plain"));
      changedRowsMatchAWholeLayout(scaling, look);
    }
  }
}

// Each look of the table is drawn by the window as the page shows it: every one but plain
// over the picture, plain as the pixels are (the page's test holds its layer to the same).
TEST(ScreenView, EveryLookButPlainIsDrawnOverThePicture) {
  host::Image picture{320, 200, std::vector<uint32_t>(320 * 200)};
  for (size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = (i % 7) * 0x242424u;
  const auto shown = [&picture](host::Look look) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 960, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::vector<uint32_t> pixels;
    if (renderer) {
      {
        host::ScreenView view(renderer, true);
        view.choose(host::Scaling::Exact, look);
        view.show(picture);
      }
      const auto* first = static_cast<const uint32_t*>(surface->pixels);
      pixels.assign(first, first + static_cast<size_t>(surface->w) * surface->h);
      SDL_DestroyRenderer(renderer);
    }
    SDL_FreeSurface(surface);
    return pixels;
  };
  const auto plain = shown(host::Look::Plain);
  ASSERT_FALSE(plain.empty()) << SDL_GetError();
  for (const auto& look : host::looks) {
    SCOPED_TRACE(std::string(look.name));
    EXPECT_EQ(shown(look.value) != plain, look.value != host::Look::Plain);
  }
}

TEST(WindowSize, TheLargestWholeSizeThatFitsTheUsableArea) {
  struct Case {
    int scale, usableW, usableH;
    host::WindowSize want;
  } cases[] = {
      {0, 1024, 768, {960, 720}},    // 3 fits
      {0, 1920, 1040, {1280, 960}},  // a full-HD screen less its panel: 4
      {0, 2560, 1400, {1600, 1200}}, {0, 800, 600, {640, 480}},  // 2 fits
      {0, 0, 0, {640, 480}},                                     // the area unknown: at least 2
      {0, 600, 440, {586, 439}},      // not even 2 fits: the largest 4:3 within it
      {5, 1920, 1040, {1386, 1039}},  // chosen too large: cut down to fit
      {2, 1920, 1040, {640, 480}},    // chosen: as asked
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::openingWindowSize(c.scale, c.usableW, c.usableH), c.want)
        << c.scale << " in " << c.usableW << "x" << c.usableH;
  }
}

TEST(WindowSize, AFrameThatLeavesTheUsableAreaShrinksAndCentresTheWindow) {
  const host::WindowFrame titleBar{20, 1, 5, 1};  // top, left, bottom, right
  struct Case {
    int scale;
    host::WindowRect window, usable, want;
  } cases[] = {
      // The frame already within the area: the window stays where it was put.
      {0, {100, 40, 640, 480}, {0, 0, 1280, 720}, {100, 40, 640, 480}},
      // 960x720 on a 720-row screen: the title bar pushes it off; 2 fits with the frame.
      {0, {161, 20, 960, 720}, {0, 0, 1280, 720}, {320, 127, 640, 480}},
      // A panel along the top: centred in what it leaves.
      {0, {161, 20, 960, 720}, {0, 32, 1280, 736}, {320, 167, 640, 480}},
      // A factor chosen too large: the 4:3 size that fits with the frame.
      {5, {0, 20, 1600, 1200}, {0, 0, 1920, 1200}, {177, 20, 1566, 1174}},
      // The area unknown: left as it is.
      {0, {0, 0, 960, 720}, {0, 0, 0, 0}, {0, 0, 960, 720}},
  };
  for (const Case& c : cases) {
    const host::WindowRect got = host::fitWithFrame(c.scale, c.window, titleBar, c.usable);
    EXPECT_EQ(got, c.want) << c.window.w << "x" << c.window.h << " in " << c.usable.w << "x"
                           << c.usable.h << " got " << got.w << "x" << got.h << " at " << got.x
                           << "," << got.y;
  }
}

// A kept place is pulled so that the title bar can be grabbed and the frame fits the area.
TEST(WindowPlace, AKeptPlaceIsPulledWithItsFrameWithinTheUsableArea) {
  const host::WindowFrame titleBar{20, 1, 5, 1};  // top, left, bottom, right
  const host::WindowRect screen{0, 0, 1280, 720}, right{1280, 32, 1920, 1048};
  struct Case {
    host::WindowRect window, usable, want;
  } cases[] = {
      // Within the area, frame and all: left where it was.
      {{100, 40, 640, 480}, screen, {100, 40, 640, 480}},
      // The title bar above the screen.
      {{300, -330, 640, 480}, screen, {300, 20, 640, 480}},
      // Past the right and bottom edges; on a second display with a panel along its top.
      {{1000, 600, 640, 480}, screen, {639, 235, 640, 480}},
      {{1200, 10, 640, 480}, right, {1281, 52, 640, 480}},
      // Larger than the area: cut to what it leaves with the frame, title bar at the top.
      {{-50, -50, 2000, 1000}, screen, {1, 20, 1278, 695}},
  };
  for (const Case& c : cases) {
    const host::WindowRect got = host::pullWithFrame(c.window, titleBar, c.usable);
    EXPECT_EQ(got, c.want) << c.window.w << "x" << c.window.h << " at " << c.window.x << ","
                           << c.window.y << " got " << got.w << "x" << got.h << " at " << got.x
                           << "," << got.y;
  }
}

// A device asking for 512-sample buffers at 48 kHz, from real time t0 on; the game's unit
// 0 is due at t0 too. Its callbacks are simulated at `jitter(k)` seconds off the grid.
struct Device {
  static constexpr int rate = 48000;
  static constexpr int buffer = 512;
  host::SpeakerStream stream{rate, buffer};
  double t0 = 1000.0;
  std::vector<int16_t> heard;
  int callbacks = 0;

  double gridTime(int k) const { return t0 + double(k) * buffer / rate; }
  void callback(double jitter = 0) {
    std::vector<int16_t> out(buffer);
    stream.render(out.data(), out.size(), gridTime(callbacks++) + jitter);
    heard.insert(heard.end(), out.begin(), out.end());
  }
  // The first sample that sounds at or after `from`, or -1.
  long onset(size_t from = 0) const {
    for (size_t i = from; i < heard.size(); ++i) {
      if (heard[i] != 0) return static_cast<long>(i);
    }
    return -1;
  }
};

double unitTime(uint64_t unit) {
  return double(unit) * host::unitSeconds;
}

TEST(SpeakerStream, ChangeIsHeardAFixedLatencyAfterItsUnit) {
  // Onsets that land at a buffer's start, in its middle and across several buffers.
  for (uint64_t unit : {0u, 1u, 7u, 30u, 333u}) {
    Device d;
    d.stream.setAnchor(d.t0, 0);
    d.stream.push(unit, 1193);  // 1 kHz
    while (d.callbacks < 200) d.callback();
    const double want = (unitTime(unit) + d.stream.latencySeconds()) * Device::rate;
    EXPECT_NEAR(double(d.onset()), want, 2.0) << "unit " << unit;
  }
}

TEST(SpeakerStream, LatencyIsOneBufferAndAMargin) {
  Device d;
  EXPECT_GT(d.stream.latencySeconds(), double(Device::buffer) / Device::rate);
  EXPECT_LT(d.stream.latencySeconds(), 0.020);
}

TEST(SpeakerStream, LateChangeIsAppliedAtOnce) {
  Device d;
  d.stream.setAnchor(d.t0, 0);
  for (int k = 0; k < 20; ++k) d.callback();
  // Unit 10 was due long before the device's 21st buffer: it starts that buffer.
  d.stream.push(10, 1193);
  d.callback();
  const long first = d.onset();
  EXPECT_GE(first, 20 * Device::buffer);
  EXPECT_LE(first, 20 * Device::buffer + 2);
}

TEST(SpeakerStream, ReanchoringMovesTheSoundWithThePace) {
  Device d;
  d.stream.setAnchor(d.t0, 0);
  for (int k = 0; k < 10; ++k) d.callback();
  // The game stalled: unit 50 is due one second later than the first anchor said.
  const double stalledAt = d.t0 + unitTime(50) + 1.0;
  d.stream.setAnchor(stalledAt, 50);
  d.stream.push(60, 1193);
  while (d.callbacks < 200) d.callback();
  const double want = (stalledAt + unitTime(10) + d.stream.latencySeconds() - d.t0) * Device::rate;
  EXPECT_NEAR(double(d.onset()), want, 2.0);
}

// The game pushes each change exactly when its unit is due; the device asks for buffers
// at uneven moments. Every note must start the same time after its unit, none applied late
// in a hurry: asks a few milliseconds late cost nothing, and asks a buffer early (two
// buffers at once) add that buffer to the latency rather than catch a change unpushed.
TEST(SpeakerStream, UnevenCallbacksKeepNotesEvenlyTimed) {
  const double early = -double(Device::buffer) / Device::rate;
  struct Case {
    const char* name;
    std::vector<double> jitter;  // repeating, in seconds
    double extraLatency;
  } cases[] = {
      {"late", {0.0, 0.003, 0.001, 0.0, 0.002, 0.003}, 0.0},
      {"in pairs", {0.0, early, 0.0, early}, -early},
      {"now and then early", {0.0, 0.003, early, 0.001, 0.0, 0.002, early, 0.003}, -early},
  };
  for (const Case& c : cases) {
    Device d;
    d.stream.setAnchor(d.t0, 0);
    std::vector<uint64_t> notes;
    for (uint64_t u = 20; u < 1100; u += 97) notes.push_back(u);
    size_t next = 0;
    while (d.callbacks < 200) {
      const double jitter = c.jitter[d.callbacks % c.jitter.size()];
      const double asked = d.gridTime(d.callbacks) + jitter;
      for (; next < notes.size() && d.t0 + unitTime(notes[next]) <= asked; ++next) {
        d.stream.push(notes[next], 1193);
        d.stream.push(notes[next] + 20, 0);
      }
      d.callback(jitter);
    }
    size_t from = 0;
    for (uint64_t u : notes) {
      const long first = d.onset(from);
      ASSERT_GE(first, 0) << c.name << ", note at unit " << u;
      const double heardAfterDue = double(first) / Device::rate - unitTime(u);
      EXPECT_NEAR(heardAfterDue, d.stream.latencySeconds() + c.extraLatency, 0.001)
          << c.name << ", note at unit " << u;
      // Past this note: its 20 units of sound and the filter's tail.
      from = static_cast<size_t>(first) + static_cast<size_t>(0.08 * Device::rate);
    }
  }
}

}  // namespace
