// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: program
// The key redefinition screen through the real program: prompts, the keys it refuses, the
// names it shows, its tones, and the new keys at work in a round.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/key_names.h"
#include "tests/menu_script.h"
#include "tests/run_caza.h"
#include "tests/wav_reader.h"

using testing_support::MenuScript;
using testing_support::runCaza;

namespace {

// A 40-column snapshot row, blank but for the texts placed in it at their columns (UTF-8,
// one character a column).
std::string screenRow(std::initializer_list<std::pair<int, std::string_view>> texts) {
  std::vector<std::string> cells(40, " ");
  for (auto [col, text] : texts) {
    for (size_t i = 0; i < text.size(); ++col) {
      size_t n = 1;
      while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
      cells[col - 1] = text.substr(i, n);
      i += n;
    }
  }
  std::string row;
  for (const std::string& c : cells) row += c;
  return row;
}
const std::string blankRow(40, ' ');

// The attribute bytes of `count` cells from column `col` of row `row`.
std::string attrsAt(const std::vector<std::string>& attrs, int row, int col, int count) {
  return attrs[row - 1].substr(2 * (col - 1), 2 * count);
}
std::string repeated(const std::string& attr, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += attr;
  return s;
}

const nlohmann::json allUnchosen = {129, 129, 129, 129, 129, 129};

// One redefinition with every kind of refusal on the way. "2" is released at unit 96 and
// the first prompt comes 9 ticks later, at unit 384. ARRIBA gets left shift, held while
// Enter goes down, so Enter waits until shift is let go and then becomes ABAJO; left shift
// again and ESC are refused for IZQUIERDA, which gets the N with tilde; then the C with
// cedilla, a key with no name (scan code 90) and F10. Snapshots in the middle of a unit's
// idle step show the screen as the step before left it; every key goes down on a tick.
std::string fullRedefinition() {
  MenuScript s;
  s.wait(2).tap("2");
  s.wait(9).state("settling").units(1).snap("first").restOfTick();
  s.down("lshift").wait(2).down("enter").wait(3).snap("twoHeld");
  s.up("lshift").wait(2).up("enter").wait(2);
  s.tap("lshift").wait(2).snap("taken");
  s.down("esc").wait(2).snap("warning").up("esc");
  s.wait(16).snap("stillWarning").units(1).snap("erased").restOfTick();
  s.tap("39").wait(2).tap("41").wait(2).tap("90").wait(2).tap("f10").wait(2).snap("done");
  s.wait(33).state("pausing").units(1).state("back");
  return s.text();
}

TEST(KeyRedefinition, TitleAndFirstPromptComeHalfASecondAfterTheKeyIsReleased) {
  const auto run = runCaza(fullRedefinition());
  ASSERT_EQ(run.exitStatus, 0) << run.errors;

  // The last unit of the half-second wait: the defaults are untouched, no prompt yet.
  const auto settling = run.state("settling");
  EXPECT_EQ(settling["screen"], "redefineKeys");
  EXPECT_EQ(settling["keyAddresses"],
            nlohmann::json({0xFF10, 0xFF1E, 0xFF18, 0xFF19, 0xFF39, 0xFF3B}));

  const auto first = run.state("first");
  EXPECT_EQ(first["videoMode"], "text40");
  EXPECT_EQ(first["keyAddresses"], allUnchosen) << "bare scan codes while the screen runs";
  const auto rows = run.rows("first");
  const auto attrs = run.attrs("first");
  EXPECT_EQ(rows[4], blankRow);
  EXPECT_EQ(rows[5], screenRow({{8, "    REDEFINIR TECLADO    "}}));
  for (int row : {5, 6, 7}) {
    EXPECT_EQ(attrsAt(attrs, row, 8, 25), repeated("1F", 25)) << "white on blue, row " << row;
    EXPECT_EQ(attrsAt(attrs, row, 7, 1), "07");
    EXPECT_EQ(attrsAt(attrs, row, 33, 1), "07");
  }
  EXPECT_EQ(rows[9], screenRow({{8, "ARRIBA"}, {32, "?"}}));
  EXPECT_EQ(attrsAt(attrs, 10, 8, 6), repeated("0D", 6));
  EXPECT_EQ(attrsAt(attrs, 10, 32, 1), "8C") << "blinking light red";
  for (int row = 11; row <= 25; ++row) EXPECT_EQ(rows[row - 1], blankRow) << "row " << row;
}

TEST(KeyRedefinition, TwoKeysAtOnceATakenKeyAndEscAreRefused) {
  const auto run = runCaza(fullRedefinition());
  ASSERT_EQ(run.exitStatus, 0) << run.errors;

  // Left shift is ARRIBA; Enter, pressed while shift is still held, is not taken yet.
  const auto twoHeld = run.state("twoHeld");
  EXPECT_EQ(twoHeld["keyAddresses"], nlohmann::json({42, 129, 129, 129, 129, 129}));
  EXPECT_EQ(twoHeld["keysDownCount"], 2);
  EXPECT_EQ(run.rows("twoHeld")[11], screenRow({{8, "ABAJO"}, {32, "?"}}));

  // Enter was taken once shift was let go; shift again gets no sign at all.
  const auto taken = run.state("taken");
  EXPECT_EQ(taken["keyAddresses"], nlohmann::json({42, 28, 129, 129, 129, 129}));
  EXPECT_EQ(taken["pressedKey"], 42);
  EXPECT_EQ(run.rows("taken")[13], screenRow({{8, "IZQUIERDA"}, {32, "?"}}));
  EXPECT_EQ(run.rows("taken")[23], blankRow);

  // ESC: the warning in light green, which stays a second and is blanked in its colour.
  const auto warning = run.rows("warning");
  EXPECT_EQ(warning[23], screenRow({{4, "¡¡¡TECLA RESERVADA !!!. (ESC=FIN)"}}));
  EXPECT_EQ(attrsAt(run.attrs("warning"), 24, 4, 33), repeated("0A", 33));
  EXPECT_EQ(run.state("warning")["keyAddresses"], taken["keyAddresses"]);
  EXPECT_EQ(run.rows("stillWarning")[23], warning[23]) << "a second after ESC";
  EXPECT_EQ(run.rows("erased")[23], blankRow);
  EXPECT_EQ(attrsAt(run.attrs("erased"), 24, 1, 40), repeated("0A", 38) + "0707");
  EXPECT_EQ(run.rows("erased")[13], screenRow({{8, "IZQUIERDA"}, {32, "?"}})) << "still waiting";
  EXPECT_EQ(run.state("erased")["keyAddresses"], taken["keyAddresses"]);
}

TEST(KeyRedefinition, NamesEndInColumn32InYellowAndTheKeysBecomeTableOffsets) {
  const auto run = runCaza(fullRedefinition());
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  const auto rows = run.rows("done");
  const auto attrs = run.attrs("done");
  struct Line {
    int row;
    std::string_view action;
    int nameColumn;  // where the name starts: it ends in column 32
    std::string_view shown;
    int width;
    std::string_view attr;
  };
  const std::vector<Line> lines{
      {10, "ARRIBA", 23, "Shift Izq.", 10, "0E"}, {12, "ABAJO", 28, "Enter", 5, "0E"},
      {14, "IZQUIERDA", 32, "Ñ", 1, "0E"},        {16, "DERECHA", 32, "Ç", 1, "0E"},
      {18, "DISPARO", 32, "?", 1, "8C"},  // no name: the "?" stays
      {20, "PAUSA", 30, "F10", 3, "0E"}};
  for (const Line& l : lines) {
    EXPECT_EQ(rows[l.row - 1], screenRow({{8, l.action}, {l.nameColumn, l.shown}})) << l.action;
    const int actionWidth = static_cast<int>(l.action.size());
    EXPECT_EQ(attrsAt(attrs, l.row, 8, actionWidth), repeated("0D", actionWidth)) << l.action;
    EXPECT_EQ(attrsAt(attrs, l.row, l.nameColumn, l.width), repeated(std::string(l.attr), l.width))
        << l.action;
  }
  for (int row : {11, 13, 15, 17, 19, 21, 22, 23, 24, 25})
    EXPECT_EQ(rows[row - 1], blankRow) << "row " << row;

  const nlohmann::json offsets = {0xFF2A, 0xFF1C, 0xFF27, 0xFF29, 0xFF5A, 0xFF44};
  EXPECT_EQ(run.state("done")["keyAddresses"], offsets);
  // Two seconds (36 ticks) after the last key the menu is back, with the new keys.
  EXPECT_EQ(run.state("pausing")["screen"], "redefineKeys");
  EXPECT_EQ(run.state("back")["screen"], "mainMenu");
  EXPECT_EQ(run.state("back")["videoMode"], "graphics320");
  EXPECT_EQ(run.state("back")["keyAddresses"], offsets);
}

// The WAV of a run as 16-bit samples, and the tones heard in it: stretches louder than a
// murmur, with their start (in music clock units), length and pitch.
struct Tone {
  double startUnit, units, hz;
};
std::vector<Tone> tonesHeard(const std::vector<uint8_t>& wav) {
  using testing_support::unitSeconds;
  const testing_support::Wav parsed = testing_support::parseWav(wav);
  const int rate = parsed.rate;
  const std::vector<int16_t>& s = parsed.samples;
  const size_t window = static_cast<size_t>(rate / 1000);  // 1 ms
  std::vector<Tone> tones;
  size_t i = 0;
  while (i + window < s.size()) {
    double energy = 0;
    for (size_t j = i; j < i + window; ++j) energy += double(s[j]) * s[j];
    if (std::sqrt(energy / double(window)) < 300) {
      i += window;
      continue;
    }
    size_t end = i;  // the tone lasts until 2 ms pass without a sample above the murmur
    for (size_t quiet = 0; end < s.size() && quiet < 2 * window; ++end)
      quiet = std::abs(s[end]) > 300 ? 0 : quiet + 1;
    int crossings = 0;
    size_t firstCross = 0, lastCross = 0;
    for (size_t j = i + 1; j < end; ++j) {
      if (s[j - 1] < 0 && s[j] >= 0) {
        if (crossings++ == 0) firstCross = j;
        lastCross = j;
      }
    }
    const double hz =
        crossings > 1 ? (crossings - 1) * double(rate) / double(lastCross - firstCross) : 0;
    tones.push_back(
        {double(i) / rate / unitSeconds, double(end - i - 2 * window) / rate / unitSeconds, hz});
    i = end;
  }
  return tones;
}

// ESC held for two and a half seconds: a warning each second with its 400 Hz tone, never
// accepted; then "q" is taken for ARRIBA with a short 600 Hz tone. The screen is entered
// late enough for the title tune's queued notes to have played out.
TEST(KeyRedefinition, EscHeldWarnsOnceASecondWithALowToneAndAKeyIsConfirmedHigher) {
  MenuScript s;
  s.wait(2).tap("2").wait(60).state("quiet");
  const double escUnit = s.now();
  s.down("esc").wait(45).state("held").up("esc").wait(20);
  const double qUnit = s.now();
  s.down("q").wait(10).state("taken");
  const auto run = runCaza(s.text(), "--wav tones.wav");
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  ASSERT_EQ(run.state("quiet")["queuedTones"], 0);
  const auto held = run.state("held");
  EXPECT_EQ(held["keyAddresses"], allUnchosen);
  EXPECT_EQ(held["pressedKey"], 1);
  EXPECT_EQ(run.state("taken")["keyAddresses"], nlohmann::json({16, 129, 129, 129, 129, 129}));

  const double unitsPerSecond = host::Machine::secondsToTicks(1) * host::unitsPerTick;
  std::vector<Tone> tones;
  for (const Tone& t : tonesHeard(run.bytes("tones.wav"))) {
    if (t.startUnit > escUnit - 5) tones.push_back(t);
  }
  ASSERT_EQ(tones.size(), 4u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(tones[k].startUnit, escUnit + 1 + unitsPerSecond * k, 3) << "warning " << k;
    EXPECT_NEAR(tones[k].units, host::unitsPerTick, 3) << "warning " << k;
    EXPECT_NEAR(tones[k].hz, 1193182.0 / 2982, 4) << "warning " << k;
  }
  EXPECT_NEAR(tones[3].startUnit, qUnit + 1, 3);
  EXPECT_NEAR(tones[3].units, 3, 1.5);
  EXPECT_NEAR(tones[3].hz, 1193182.0 / 1988, 30);
}

// New keys: I, K, J and L move the sight, "1" (a menu digit is allowed) fires, F2 pauses.
// The old Q, A, O, P and Space do nothing in the round that follows.
TEST(KeyRedefinition, TheNewKeysDriveTheSightInTheNextRound) {
  const auto run = runCaza(
      "wait 2\ntap 2\nwait 12\n"
      "tap i\nwait 1\ntap k\nwait 1\ntap j\nwait 1\ntap l\nwait 1\ntap 1\nwait 1\ntap f2\nwait 40\n"
      "state menu\ntap 1\nwait 60\nstate start\n"
      "down q\ndown o\ndown space\nwait 6\nstate old\nup q\nup o\nup space\n"
      "down l\nwait 3\nstate right\nup l\ndown i\nwait 3\nstate up\nup i\n"
      "down j\nwait 2\nstate left\nup j\ndown k\nwait 2\nstate down\nup k\n"
      "tap 1\nwait 2\nstate fired\ntap f1\nwait 2\nstate notPaused\ntap f2\nwait 2\nstate "
      "paused\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_EQ(run.state("menu")["keyAddresses"],
            nlohmann::json({0xFF17, 0xFF25, 0xFF24, 0xFF26, 0xFF02, 0xFF3C}));

  const auto start = run.state("start");
  ASSERT_EQ(start["screen"], "roundLoop");
  const int row0 = start["sightRow"], col0 = start["sightCol"];
  ASSERT_EQ(row0, 48);
  ASSERT_EQ(col0, 38);
  const auto old = run.state("old");
  EXPECT_EQ(old["sightRow"], row0);
  EXPECT_EQ(old["sightCol"], col0);
  EXPECT_EQ(old["shotsFired"], 0);

  const int rightCol = run.state("right")["sightCol"];
  EXPECT_GT(rightCol, col0);
  const int upRow = run.state("up")["sightRow"];
  EXPECT_LT(upRow, row0);
  EXPECT_EQ(run.state("up")["sightCol"], rightCol);
  EXPECT_LT(run.state("left")["sightCol"], rightCol);
  EXPECT_GT(run.state("down")["sightRow"], upRow);
  EXPECT_EQ(run.state("fired")["shotsFired"], 1);
  EXPECT_EQ(run.state("fired")["screen"], "roundLoop");
  // The pause stops the round clock's event until the next key.
  EXPECT_TRUE(run.state("notPaused")["clockEvent"]["on"]);
  EXPECT_FALSE(run.state("paused")["clockEvent"]["on"]);
}

TEST(KeyNames, AreReadByScanCodeAndEmptyFrom84On) {
  const std::vector<std::pair<int, std::string_view>> cases{
      {1, "ESC"},  {16, "Q"}, {39, "\xA5"}, {41, "\x80"}, {57, "Espacio"}, {70, "Scroll Lock"},
      {83, "Del"}, {84, ""},  {129, ""},    {0, ""},      {130, ""}};
  for (const auto& [code, name] : cases)
    EXPECT_EQ(game::keyName(code), name) << "scan code " << code;
}

}  // namespace
