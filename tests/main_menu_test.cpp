// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: program
// The main menu and the program's start and end, driven through the real program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "host/machine/memory_map.h"
#include "tests/run_caza.h"
#include "video/sprite_catalogue.h"

using testing_support::runCaza;

namespace {

TEST(MainMenu, ShowsTheTitlePictureAndTheFiveLinesInColourThree) {
  const auto run = runCaza("wait 2\nsnap menu\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  const auto rows = run.rows("menu");
  ASSERT_EQ(rows.size(), 25u);
  const std::vector<std::pair<int, std::string>> expected{{15, "1 - EMPEZAR A JUGAR"},
                                                          {17, "2 - REDEFINIR TECLAS"},
                                                          {19, "3 - INSTRUCCIONES"},
                                                          {21, "4 - TABLA DE RECORDS"},
                                                          {23, "5 - TERMINAR PARTIDA"}};
  for (const auto& [row, text] : expected) {
    // The row numbers in the table count from 1 and the vector from 0, hence row - 1. A line is
    // ten blanks, the text, then blanks up to 40 columns: the 19 characters of "1 - EMPEZAR A
    // JUGAR" leave 40 - 10 - 19 = 11 on the right.
    EXPECT_EQ(rows[row - 1], std::string(10, ' ') + text + std::string(40 - 10 - text.size(), ' '))
        << "row " << row;
    // Every printed cell of the line carries colour index 3; the cells around it are unprinted.
    std::string colours;
    // The attribute row holds two characters a cell, so the text's column 10 is at offset 20 and
    // the cell just before it at 18. The 19 characters of the first line make a string of 38 to
    // compare.
    for (size_t i = 0; i < text.size(); ++i) colours += "03";
    EXPECT_EQ(run.attrs("menu")[row - 1].substr(20, colours.size()), colours) << "row " << row;
    EXPECT_EQ(run.attrs("menu")[row - 1].substr(18, 2), "00") << "row " << row;
  }
  for (int row : {1, 12, 14, 16, 24, 25}) EXPECT_EQ(rows[row - 1], std::string(40, ' '));

  const auto state = run.state("menu");
  EXPECT_EQ(state["screen"], "mainMenu");
  EXPECT_EQ(state["videoMode"], "graphics320");
  EXPECT_EQ(state["keyTableBase"], 0xFF00);
  // An address is the table's base plus a scan code: 0xFF10 - 0xFF00 = 16, the code of "q".
  EXPECT_EQ(state["keyAddresses"],
            nlohmann::json({0xFF10, 0xFF1E, 0xFF18, 0xFF19, 0xFF39, 0xFF3B}));
  // 128 is what the search gives when no key is down, one above the highest code the table holds,
  // 127.
  EXPECT_EQ(state["menuKey"], 128);
}

TEST(MainMenu, TitlePictureIsCopiedFromTheBankAtRowZeroByteColumn24) {
  const auto run = runCaza("wait 1\nsnap menu\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  const auto vram = run.bytes("menu.vram");
  // Asserted rather than expected, because the loops below index this buffer without checking.
  ASSERT_EQ(vram.size(), 16384u);
  const auto dedo = [&] {
    std::ifstream in(testing_support::buildDir() / "DEDO.BIN", std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
  }();
  const video::SpriteInfo& picture = video::sprite(video::Sprite::TitlePicture);
  // The picture's offset does not count the file's load header, so the header's size is added to
  // index the whole file.
  const size_t title = host::loadHeaderSize + picture.offset;
  for (int r = 0; r < picture.height; ++r) {
    // A row's place in video memory has to be asked for, while in the file the rows follow one
    // another without gaps, at r * byteWidth().
    const size_t rowStart = host::frameBufferRowOffset(r);
    for (int b = 0; b < picture.byteWidth(); ++b) {
      ASSERT_EQ(vram[rowStart + 24 + b], dedo[title + r * picture.byteWidth() + b])
          << "row " << r << " byte " << b;
    }
    // Bytes 0 and 79 are the ends of an 80-byte row, and 23 is the last one before the picture's
    // first byte at 24: a copy shifted left would show there.
    for (int b : {0, 23, 56, 79}) ASSERT_EQ(vram[rowStart + b], 0) << "row " << r;
  }
}

// Which key ends the program: "5" and ESC do, and the lowest scan code held decides.
TEST(MainMenu, FiveAndEscEndTheProgramInTheEightyColumnTextMode) {
  // In the third script both keys are held: Esc is scan code 1 and "q" is 16, so Esc is found
  // first although "q" went down earlier.
  for (const char* script :
       {"wait 2\ntap 5\nwait 400\nsnap end\n", "wait 2\ntap esc\nwait 400\nsnap end\n",
        "wait 2\ndown q\ndown esc\nwait 400\nsnap end\n"}) {
    const auto run = runCaza(script);
    EXPECT_EQ(run.exitStatus, 0) << script << run.errors;
    // The program ended before the snapshot was due: nothing was written.
    EXPECT_FALSE(std::filesystem::exists(run.out / "end.json")) << script;
  }
}

TEST(MainMenu, AKeypadDigitOrALetterOnlyClicks) {
  // Keypad 5 (scan code 76) and "q" (16) are not menu keys: the menu stays, and clicks queue.
  for (const auto& [key, scanCode] :
       std::vector<std::pair<std::string, int>>{{"76", 76}, {"q", 16}}) {
    // One snapshot is taken with the key still down and one after its release, so the two texts
    // can be compared. The keypad key is given by its scan code, since "5" names the key that ends
    // the program.
    const auto run =
        runCaza("wait 2\ndown " + key + "\nwait 3\nsnap held\nup " + key + "\nwait 1\nsnap menu\n");
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.state("held")["screen"], "mainMenu") << key;
    EXPECT_EQ(run.state("held")["menuKey"], scanCode);
    EXPECT_GE(run.state("held")["queuedTones"], 3) << key;
    EXPECT_EQ(run.text("menu"), run.text("held")) << "the menu is not redrawn";
  }
}

TEST(MainMenu, HoldingAKeyFillsTheQueueWithClicksAndTheTuneGoesOnAfterRelease) {
  const auto run = runCaza("wait 2\ndown q\nwait 40\nstate held\nup q\nwait 20\nstate released\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_EQ(run.state("held")["queuedTones"], 32);
  // From the 32 tones queued under the held key, 1 to 11 must be left: 0 would mean that nothing
  // followed the clicks, 12 or more that they had not drained.
  const int afterRelease = run.state("released")["queuedTones"];
  EXPECT_GT(afterRelease, 0);
  EXPECT_LT(afterRelease, 12) << "the waiting clicks play out and the tune's next string follows";
}

TEST(MainMenu, ClosingTheWindowEndsAtOnceAndCleanly) {
  const auto run = runCaza("wait 5\nquit\nwait 5\nsnap late\n");
  // Status 0 tells an orderly end from a crash, which would also leave the later snapshot
  // unwritten.
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_FALSE(std::filesystem::exists(run.out / "late.json"));
}

}  // namespace
