// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: program
// Recordings: a session recorded as a script replays bit for bit, its checks catch a replay
// that goes otherwise, and a bad recording is refused with the line at fault. Also the
// names with Ñ that typed text brings into the record table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "tests/round_script.h"
#include "tests/run_caza.h"

using testing_support::RoundScript;
using testing_support::runCaza;
using testing_support::runCazaWithArgs;

namespace {

void writeText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Round 1 failed with the fire key held, then the record entry typed with `type`.
RoundScript nameEntry(const std::string& name) {
  RoundScript s;
  s.afterPass(1).down("space").afterPass(1700).up("space");
  s.wait(120).tap("space").wait(20);
  s.type(name).snap("typed").tap("enter").wait(5).snap("named").wait(30).tap("space").wait(40);
  s.tap("4").wait(5).snap("table").tap("space").wait(30);
  return s;
}

TEST(TypedText, TheNameEntryKeepsPrintableAsciiAndDropsTheUpperHalf) {
  // Ñ and ¿ have no key on a US keyboard: `type` puts them in the buffer without a press, in
  // code page 437; the system's line input takes only the characters 32 to 126, so they drop
  // out of the name as they did on the PC.
  const auto run = runCaza(nameEntry("PEÑA¿ÇçÜ").text());
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_EQ(run.state("named")["playerName"], "PEA");
  EXPECT_NE(run.rows("table")[10].find(" 1 - PEA  "), std::string::npos) << run.rows("table")[10];
}

TEST(TypedText, TextAndCharPutCharactersInTheBufferWithoutKeys) {
  RoundScript s;
  s.afterPass(1).down("space").afterPass(1700).up("space");
  s.wait(120).tap("space").wait(20);
  s.line("text nu #1").line("char bs").line("char a").line("char ñ").wait(1).line("char enter");
  s.wait(5).snap("named");
  const auto run = runCaza(s.text());
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  // A '#' in `text` is typed, not a comment; `char bs` takes back the "1"; the ñ drops out.
  EXPECT_EQ(run.state("named")["playerName"], "nu #a");
}

constexpr const char* header = "# caza recording 1\n# program caza test\n# round 1\n";

struct BadRecording {
  const char* what;
  std::string text;
  int line;
  const char* message;
};

TEST(Recording, BadInputIsRefusedWithItsLineAndNothingIsWritten) {
  const BadRecording cases[] = {
      {"unknown command", std::string(header) + "at 5\nhop 3\nend\n", 5, "unknown command 'hop'"},
      {"malformed line", std::string(header) + "at five\nend\n", 4,
       "'at' needs a unit, not 'five'"},
      {"time going back", std::string(header) + "at 50\nat 49\nend\n", 5,
       "'at 49' is earlier than unit 50"},
      {"truncated file", std::string(header) + "at 5\ndown 02\nat 9\nup 0", 7,
       "the recording is cut short: it has no 'end' line"},
      {"hash not hex", std::string(header) + "at 5\ncheck 0123456789abcdeg\nend\n", 5,
       "a state hash is 16 hex digits, not '0123456789abcdeg'"},
      {"short hash", std::string(header) + "check 01234\nend\n", 4, "16 hex digits"},
      {"future format", "# caza recording 2\n# round 1\nend\n", 1,
       "format version 2, newer than this program reads (1)"},
      {"bad header line", "# caza recording 1\n# rounds 3\nend\n", 2,
       "not a line of a recording's header"},
      {"bad round", "# caza recording 1\n# round 6\nend\n", 2, "a round from 1 to 5"},
      {"bad data hash", "# caza recording 1\n# data DEDO.BIN xyz\nend\n", 2, "16 hex digits"},
      {"bad rules", "# caza recording 1\n# rules 0\nend\n", 2, "a rules version"},
      {"after the end", std::string(header) + "end\nat 5\n", 5, "nothing may follow 'end'"},
      {"char unknown", std::string(header) + "char Ú\nend\n", 4, "'char' needs bs, enter"},
      {"text unknown", std::string(header) + "text Ω\nend\n", 4, "cannot type the character"},
      {"damaged records and keys",
       std::string(header) + "# saved caza-save 1\n# saved key up 999\nend\n", 4,
       "the records and keys in the recording's header: line 2 'key up 999'"},
  };
  for (const BadRecording& c : cases) {
    const auto dir = testing_support::scratchDir("script");
    writeText(dir / "script.txt", c.text);
    const auto run =
        runCazaWithArgs("--headless --script '" + (dir / "script.txt").string() + "' --out sub");
    EXPECT_EQ(run.exitStatus, 2) << c.what;
    const std::string where = "script.txt:" + std::to_string(c.line) + ": ";
    EXPECT_NE(run.errors.find(where), std::string::npos) << c.what << ": " << run.errors;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.what << ": " << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << c.what;
    EXPECT_FALSE(std::filesystem::exists(run.out / "sub")) << c.what;
  }
}

TEST(Recording, MadeWithOtherDataFilesOrByOtherRulesIsRefused) {
  const struct {
    const char* header;
    const char* message;
  } cases[] = {
      {"# data DEDO.BIN 0000000000000000\n", "made with other data files (DEDO.BIN differs)"},
      {"# rules 2\n", "played by the game's rules 2; this program plays rules 1"},
  };
  for (const auto& c : cases) {
    const auto run = runCaza(std::string("# caza recording 1\n") + c.header + "end\n");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
  }
  // This program's rules replay, and so does a recording without the line, as every one
  // made before it: it was played by rules 1.
  for (const char* header : {"# caza recording 1\n# rules 1\n", "# caza recording 1\n"}) {
    EXPECT_EQ(runCaza(std::string(header) + "end\n").exitStatus, 0) << header;
  }
}

// A game that started with records and keys of the player's own (a browser keeps them)
// names them in its header; the replay starts with them, names' blanks and all, and a
// recording made of that replay names them again.
TEST(Recording, StartsWithTheRecordsAndKeysItsHeaderNames) {
  const std::string saved =
      "# saved caza-save 1\n# saved record 1 900 PE PE  \n# saved record 2 0\n"
      "# saved record 3 0\n# saved record 4 0\n# saved record 5 0\n# saved record 6 0\n"
      "# saved key up 17\n# saved key down 31\n# saved key left 37\n# saved key right 38\n"
      "# saved key fire 50\n# saved key pause 60\n";
  const auto run =
      runCaza(std::string(header) + saved + "wait 40\nsnap menu\nend\n", "--record again.caza");
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  const auto menu = run.state("menu");
  EXPECT_EQ(menu["recordNames"][0], "PE PE  ");
  EXPECT_EQ(menu["recordScores"][0], 900);
  const int base = menu["keyAddresses"][0].get<int>() - 17;
  EXPECT_EQ(menu["keyAddresses"][4].get<int>() - base, 50);
  const auto bytes = run.bytes("again.caza");
  const std::string again(bytes.begin(), bytes.end());
  EXPECT_NE(again.find(saved), std::string::npos) << again;
}

// The header's checksums are of the files the game loaded; a keyboard map read with
// --keymap counts as the teclaint.bin caza-keymap compiles from it, so a recording made
// with the game's own map replays with its teclaint.bin, and one with another map does not.
TEST(Recording, AKeyboardMapCountsAsTheTeclaintBinMadeOfIt) {
  const auto dir = testing_support::scratchDir("keymap-record");
  writeText(dir / "s.txt", "wait 2\n");
  writeText(dir / "other.txt", "0x04 30\n");  // only A
  const std::string ownMap = std::string(CAZA_SOURCE_DIR) + "/assets/keymap.txt";
  const auto dataLine = [&](const std::string& name, const std::string& keymap) {
    const auto file = dir / name;
    const auto run = runCazaWithArgs("--headless --script '" + (dir / "s.txt").string() +
                                     "' --record '" + file.string() + "'" + keymap);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("# data teclaint.bin ", 0) == 0) return line;
    }
    return std::string("none");
  };
  const std::string plain = dataLine("plain.caza", "");
  EXPECT_EQ(dataLine("own.caza", " --keymap '" + ownMap + "'"), plain);
  EXPECT_NE(dataLine("other.caza", " --keymap '" + (dir / "other.txt").string() + "'"), plain);
  const auto replayed =
      runCazaWithArgs("--headless --script '" + (dir / "own.caza").string() + "'");
  EXPECT_EQ(replayed.exitStatus, 0) << replayed.errors;
  const auto refused =
      runCazaWithArgs("--headless --script '" + (dir / "other.caza").string() + "'");
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_NE(refused.errors.find("(teclaint.bin differs)"), std::string::npos) << refused.errors;
}

// A headless run recorded, then replayed from its recording: every check holds; a check
// edited makes the replay stop there with status 3 and the state of that moment.
TEST(Recording, ReplaysWithEveryCheckAndStopsAtTheFirstThatDiffers) {
  const auto recorded = runCaza(nameEntry("Peña").text(), "--record rec.caza");
  ASSERT_EQ(recorded.exitStatus, 0) << recorded.errors;
  const auto bytes = recorded.bytes("rec.caza");
  const std::string recording(bytes.begin(), bytes.end());
  ASSERT_EQ(recording.rfind("# caza recording 1\n# program caza ", 0), 0u);
  EXPECT_NE(recording.find("\ntext ñ\n"), std::string::npos) << "the ñ typed without a key";
  EXPECT_NE(recording.find("\nchar enter\n"), std::string::npos);
  EXPECT_EQ(recording.substr(recording.size() - 4), "end\n");

  int checks = 0;
  for (size_t at = recording.find("\ncheck "); at != std::string::npos;
       at = recording.find("\ncheck ", at + 1)) {
    ++checks;
  }
  EXPECT_GT(checks, 60) << "a check a second and at every change of screen";
  const auto replayed = runCaza(recording);
  ASSERT_EQ(replayed.exitStatus, 0) << replayed.errors;
  // As a Windows editor saves it, with a byte-order mark.
  const auto withMark = runCaza("\xEF\xBB\xBF" + recording);
  EXPECT_EQ(withMark.exitStatus, 0) << withMark.errors;

  // The tenth check gets another hash.
  std::string edited = recording;
  size_t at = 0;
  for (int i = 0; i < 10; ++i) at = edited.find("\ncheck ", at + 1);
  ASSERT_NE(at, std::string::npos);
  const std::string original = edited.substr(at + 7, 16);
  const std::string other =
      original == "0123456789abcdef" ? "fedcba9876543210" : "0123456789abcdef";
  edited.replace(at + 7, 16, other);
  const int line = 1 + static_cast<int>(std::count(edited.begin(), edited.begin() + at + 1, '\n'));
  const size_t atLine = edited.rfind("\nat ", at);
  const std::string unit = edited.substr(atLine + 4, edited.find('\n', atLine + 1) - atLine - 4);

  const auto diverged = runCaza(edited);
  EXPECT_EQ(diverged.exitStatus, 3);
  const std::regex report("caza: .*script\\.txt:" + std::to_string(line) +
                          ": the replay differs from the recording at unit " + unit +
                          " \\(screen [a-zA-Z]+\\): recorded " + other + ", replayed " + original +
                          "; the state of that moment is in \\.[/\\\\]divergence\\.json\n");
  EXPECT_TRUE(std::regex_match(diverged.errors, report)) << diverged.errors;
  EXPECT_EQ(diverged.state("divergence")["unit"], std::stoi(unit));
}

}  // namespace
