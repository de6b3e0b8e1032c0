// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: unit
// The block routines and the sprite catalogue as built into DEDO.BIN.
#include "video/blit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/machine/data_files.h"
#include "tools/pixel_art/pixel_art.h"

namespace {

// Written out here rather than taken from the memory map, so that the scanline table the
// tool builds is checked against an independent account of the interleaving.
uint16_t rowOffset(int r) {
  return static_cast<uint16_t>((r % 2) * 0x2000 + (r / 2) * 80);
}

class Blit : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int r = 0; r < 200; ++r) m.bank.setWord(static_cast<uint16_t>(2 * r), rowOffset(r));
    for (int i = 0; i < 0x400; ++i)
      m.bank.setByte(static_cast<uint16_t>(source + i), static_cast<uint8_t>(i * 37 + 11));
    for (size_t i = 0; i < m.display.frameBuffer().size(); ++i) {
      m.display.frameBuffer()[i] = static_cast<uint8_t>(i * 13 + 5);
    }
  }
  static constexpr uint16_t source = 0x1000;
  host::Machine m;
};

TEST_F(Blit, XorTwiceAtTheSamePlaceRestoresWhateverLayBeneath) {
  const auto before = m.display.frameBuffer();
  video::WINXOR(m, 37, 10, 20, 3, source);
  EXPECT_NE(m.display.frameBuffer(), before);
  video::WINXOR(m, 37, 10, 20, 3, source);
  EXPECT_EQ(m.display.frameBuffer(), before);
}

TEST_F(Blit, PokeCopiesTheBitmapRowByRowThroughTheScanlineTable) {
  video::WINPOKE(m, 0, 6, 2, 2, source);
  const auto& fb = m.display.frameBuffer();
  // Row 0 lies at offset 0, row 1 at 0x2000; the source runs on from row to row.
  for (int b = 0; b < 4; ++b) {
    EXPECT_EQ(fb[6 + b], m.bank.byte(static_cast<uint16_t>(source + b)));
    EXPECT_EQ(fb[0x2000 + 6 + b], m.bank.byte(static_cast<uint16_t>(source + 4 + b)));
  }
  EXPECT_EQ(fb[5], static_cast<uint8_t>(5 * 13 + 5)) << "nothing left of the block changes";
  video::WINPOKE(m, 199, 76, 1, 2, source);
  for (int b = 0; b < 4; ++b)
    EXPECT_EQ(fb[0x3EF0 + 76 + b], m.bank.byte(static_cast<uint16_t>(source + b)));
}

TEST_F(Blit, TheSightInItsFarCornerFillsTheLastPixelsOfItsRows) {
  m.display.frameBuffer().fill(0);
  video::WINXOR(m, 104, 76, 16, 2, source);
  for (int r = 104; r < 120; ++r) {
    for (int b = 0; b < 4; ++b) {
      EXPECT_EQ(m.display.frameBuffer()[rowOffset(r) + 76 + b],
                m.bank.byte(static_cast<uint16_t>(source + (r - 104) * 4 + b)));
    }
  }
}

TEST_F(Blit, BlocksOutsideTheScreenOrAScanlineTableGoneWrongAreClipped) {
  // Row addresses at the end of the frame buffer and beyond, and rows past 199: every byte
  // that falls outside the 16 KB is dropped, every other lands where the table says, and
  // each block that does not lie wholly on the screen is counted.
  m.bank.setWord(2 * 10, 0x3FFF);
  m.bank.setWord(2 * 11, 0xFFFE);
  auto expected = m.display.frameBuffer();
  video::WINPOKE(m, 10, 0, 2, 4, source);
  expected[0x3FFF] = m.bank.byte(source);  // the row at 0x3FFF keeps its first byte alone
  // Runs past row 199 and reads the bank across its end: rows 190 to 199 change, and only
  // they, each by the bitmap's bytes from 0xFFF0 on, wrapped at 64 KB.
  video::WINXOR(m, 190, 0, 40, 2, 0xFFF0);
  for (int r = 190; r < 200; ++r) {
    for (int b = 0; b < 4; ++b) {
      expected[rowOffset(r) + b] ^= m.bank.byte(static_cast<uint16_t>(0xFFF0 + (r - 190) * 4 + b));
    }
  }
  video::WINPOKE(m, -5, 0, 3, 1, source);  // wholly above the screen: nothing
  EXPECT_EQ(m.display.frameBuffer(), expected);
  EXPECT_EQ(m.display.blitsOutsideScreen, 2u);
}

// Every sprite in DEDO.BIN, as built from the art, sits at its catalogue offset and size.
TEST(SpriteCatalogue, DedoHoldsTheScanlineTableAndEveryBitmapAtItsOffset) {
  host::GraphicsBank bank;
  ASSERT_FALSE(host::loadIntoBank(std::filesystem::path(CAZA_BUILD_DIR) / "DEDO.BIN", bank,
                                  host::dedoOffset, host::dedoCapacity));
  for (int r = 0; r < 200; ++r)
    ASSERT_EQ(bank.word(static_cast<uint16_t>(2 * r)), rowOffset(r)) << r;
  for (const auto& s : video::spriteCatalogue) {
    tools::PixelArt art;
    std::string error;
    ASSERT_TRUE(tools::readPixelArt(
        std::filesystem::path(CAZA_SOURCE_DIR) / "assets/sprites" / (std::string(s.file) + ".txt"),
        art, error))
        << error;
    EXPECT_EQ(art.width, s.pixelWidth()) << s.file;
    EXPECT_EQ(art.height, s.height) << s.file;
    const auto packed = tools::packPixels(art);
    ASSERT_EQ(static_cast<int>(packed.size()), s.bytes()) << s.file;
    for (int i = 0; i < s.bytes(); ++i) {
      ASSERT_EQ(bank.byte(static_cast<uint16_t>(s.offset + i)), packed[i])
          << s.file << " byte " << i;
    }
    bool anyInk = false;
    for (uint8_t p : art.pixels) anyInk |= p != 0;
    EXPECT_TRUE(anyInk) << s.file << " is blank";
  }
}

}  // namespace
