// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: program
// Start-up's checks of the data files and of the command line, through the real program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/run_caza.h"

using testing_support::buildDir;
using testing_support::runCazaWithArgs;
using testing_support::scratchDir;

namespace {

// Reads the whole file as bytes. A file that cannot be opened gives an empty vector, not a
// failure, so a missing snapshot shows up only through the caller's comparison.
std::vector<uint8_t> readFile(const std::filesystem::path& f) {
  std::ifstream in(f, std::ios::binary);
  // istreambuf_iterator hands over raw characters, whitespace included; the empty braces are its
  // end-of-stream value.
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const std::filesystem::path& f, const std::vector<uint8_t>& bytes) {
  // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
  // before the program is started on it. Old contents are dropped first.
  std::ofstream(f, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// A data folder with both good files, for a case to spoil.
std::filesystem::path goodDataFolder() {
  // copy_file without options throws when its target exists, so scratchDir has to give a folder
  // without these two files on every call, and the loop over the bad files calls it once per case.
  const auto dir = scratchDir("data");
  std::filesystem::copy_file(buildDir() / "DEDO.BIN", dir / "DEDO.BIN");
  std::filesystem::copy_file(buildDir() / "teclaint.bin", dir / "teclaint.bin");
  return dir;
}

std::filesystem::path emptyScript() {
  const auto f = scratchDir("script") / "empty.txt";
  std::ofstream(f) << "# nothing\n";
  return f;
}

struct BadDataCase {
  std::string name;
  std::string file;
  std::function<void(std::vector<uint8_t>&)> spoil;  // empty: the file is removed
  std::string messagePart;
};

TEST(StartUp, ABadDataFileEndsTheProgramWithAOneLineMessageAndStatusOne) {
  const std::vector<BadDataCase> cases{
      {"missing DEDO.BIN", "DEDO.BIN", nullptr, "cannot open the file DEDO.BIN"},
      {"missing teclaint.bin", "teclaint.bin", nullptr, "cannot open the file teclaint.bin"},
      {"no load mark", "DEDO.BIN", [](auto& b) { b[0] = 0x00; }, "DEDO.BIN is not a load file"},
      {"empty file", "teclaint.bin", [](auto& b) { b.clear(); }, "teclaint.bin is not a load file"},
      {"header cut short", "DEDO.BIN", [](auto& b) { b.resize(4); }, "DEDO.BIN is too short"},
      {"handler too long", "teclaint.bin",
       [](auto& b) {
         // The length word at bytes 5 and 6 is little-endian: 300 is 0x012C, stored as 0x2C, 0x01.
         // The file grows to the 7 header bytes plus 300, because a length beyond the file's end
         // would load just the bytes present and not reach this message.
         b.resize(7 + 300, 0);
         b[5] = 300 & 0xFF;
         b[6] = 300 >> 8;
       },
       "teclaint.bin (300 bytes) do not fit"},
      {"graphics over the keyboard area", "DEDO.BIN",
       [](auto& b) {
         // As above, the bytes really are there: 0xFE01 is 65025, the size the message must name.
         b.resize(7 + 0xFE01, 0);
         b[5] = 0x01;
         b[6] = 0xFE;
       },
       "DEDO.BIN (65025 bytes) do not fit"},
  };
  for (const auto& c : cases) {
    // A fresh folder for each case, so one case's damage cannot cause the next one's message.
    const auto data = goodDataFolder();
    if (c.spoil) {
      auto bytes = readFile(data / c.file);
      c.spoil(bytes);
      writeFile(data / c.file, bytes);
    } else {
      std::filesystem::remove(data / c.file);
    }
    const auto run = runCazaWithArgs("--data '" + data.string() + "' --headless --script '" +
                                     emptyScript().string() + "'");
    EXPECT_EQ(run.exitStatus, 1) << c.name;
    EXPECT_NE(run.errors.find(c.messagePart), std::string::npos) << c.name << ": " << run.errors;
    // One newline in the whole error output: the message is a single line and nothing else is
    // printed beside it.
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1)
        << c.name << ": " << run.errors;
  }
}

// The counterpart of the two cases that do not fit: here the length word grows but the file does
// not, and that is no error.
TEST(StartUp, ALengthWordLargerThanTheFileLoadsTheBytesThatAreThere) {
  const auto data = goodDataFolder();
  auto bytes = readFile(data / "DEDO.BIN");
  bytes[5] = 0x00;
  bytes[6] = 0xF0;  // claims 61,440 bytes; the file holds 13,936
  writeFile(data / "DEDO.BIN", bytes);
  const auto run = runCazaWithArgs("--data '" + data.string() + "' --headless --script '" +
                                   emptyScript().string() + "'");
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
}

TEST(StartUp, ADamagedScanlineTableNeverTakesTheBlittersOutsideTheFrameBuffer) {
  // Rows pointing past the 16 KB frame buffer and at its very last byte: the title picture
  // is drawn through them; under the sanitizers any stray access would stop the run.
  const auto data = goodDataFolder();
  auto bytes = readFile(data / "DEDO.BIN");
  for (int r = 0; r < 200; ++r) {
    // Three offsets take turns: 65520, far past the 16384 bytes; 16383, the last byte, where a
    // second byte would already be outside; and 16354, where a row has 30 bytes left before the
    // end.
    const uint16_t offset = r % 3 == 0 ? 0xFFF0 : r % 3 == 1 ? 0x3FFF : 0x4000 - 30;
    // Entry r is a little-endian word at 7 + 2r: row 1 puts 0xFF, 0x3F in bytes 9 and 10, and row
    // 199 ends at byte 406, just before the pictures.
    bytes[7 + 2 * r] = offset & 0xFF;
    bytes[7 + 2 * r + 1] = offset >> 8;
  }
  writeFile(data / "DEDO.BIN", bytes);
  const auto scriptFile = scratchDir("script") / "s.txt";
  std::ofstream(scriptFile) << "wait 2\nsnap menu\n";
  const auto run = runCazaWithArgs("--data '" + data.string() + "' --headless --script '" +
                                   scriptFile.string() + "' --out .");
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_EQ(run.bytes("menu.vram").size(), 16384u);
}

TEST(StartUp, AnInstalledProgramFindsItsDataInShareCazaBesideItsBinFolder) {
  // The prefix's pictures are the build's inverted, so the menu drawn from them tells them
  // from any copy installed elsewhere on this machine (the program's last resort).
  const auto prefix = scratchDir("prefix");
  const auto data = prefix / "share" / "caza";
  std::filesystem::create_directories(prefix / "bin");
  std::filesystem::create_directories(data);
  // The data goes under share/caza and not beside the program, so the copy has to look there from
  // its own place in bin.
  std::filesystem::copy_file(buildDir() / "caza", prefix / "bin" / "caza");
  std::filesystem::copy_file(buildDir() / "teclaint.bin", data / "teclaint.bin");
  auto pictures = readFile(buildDir() / "DEDO.BIN");
  // 407, the first byte after the table. The table stays as it is, so the inverted pictures are
  // still drawn at the right rows.
  constexpr size_t scanlineTableEnd = 7 + 2 * 200;
  for (size_t i = scanlineTableEnd; i < pictures.size(); ++i) pictures[i] ^= 0xFF;
  writeFile(data / "DEDO.BIN", pictures);
  const auto script = scratchDir("script") / "menu.txt";
  std::ofstream(script) << "wait 5\nsnap menu\n";
  const auto installed = scratchDir("installed-out");
  // No --data and no --out: the program must find its files by itself, and the snapshot lands in
  // the folder it is run from.
  const std::string command = "cd '" + installed.string() + "' && '" +
                              (prefix / "bin" / "caza").string() + "' --headless --script '" +
                              script.string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // The expected picture: the same inverted files, this time named outright with --data.
  const auto fromPrefix =
      testing_support::runCaza("wait 5\nsnap menu\n", "--data '" + data.string() + "'");
  const auto fromBuild = testing_support::runCaza("wait 5\nsnap menu\n");
  EXPECT_EQ(readFile(installed / "menu.vram"), fromPrefix.bytes("menu.vram"));
  // Without this difference the comparison above would prove nothing, since the build's own
  // pictures would match as well.
  EXPECT_NE(fromPrefix.bytes("menu.vram"), fromBuild.bytes("menu.vram"));
}

TEST(CommandLine, UsageErrorsGiveAClearMessageAndStatusTwo) {
  // The three scripts are written before the loop runs, so a later scratchDir call with the same
  // name must leave the earlier files in place.
  const auto badScript = scratchDir("script") / "bad.txt";
  std::ofstream(badScript) << "wait 2\nhop 3\n";
  const auto badKey = scratchDir("script") / "badkey.txt";
  std::ofstream(badKey) << "down nokey\n";
  const auto badName = scratchDir("script") / "badname.txt";
  std::ofstream(badName) << "snap ../escape\n";
  const std::vector<std::pair<std::string, std::string>> cases{
      {"--no-such-option", "no-such-option"},
      {"--scale 0", "scale"},
      {"--headless", "script"},
      {"--headless --script /no/such/script.txt", "cannot read the script"},
      {"--headless --script '" + badScript.string() + "'", "bad.txt:2: unknown command 'hop'"},
      {"--headless --script '" + badKey.string() + "'", "unknown key 'nokey'"},
      {"--headless --script '" + badName.string() + "'", "snapshot names are"},
  };
  for (const auto& [args, message] : cases) {
    const auto run = runCazaWithArgs(args);
    // Status 2 tells a wrong command line or script from a bad data file, which ends with 1.
    EXPECT_EQ(run.exitStatus, 2) << args;
    EXPECT_NE(run.errors.find(message), std::string::npos) << args << ": " << run.errors;
  }
}

TEST(CommandLine, HelpAndVersionSucceed) {
  EXPECT_EQ(runCazaWithArgs("--help").exitStatus, 0);
  EXPECT_EQ(runCazaWithArgs("--version").exitStatus, 0);
}

}  // namespace
