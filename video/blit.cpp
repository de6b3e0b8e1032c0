// SPDX-License-Identifier: GPL-3.0-or-later
// The block routines WINXOR and WINPOKE, and the sprite helpers built on them.
#include "video/blit.h"

namespace video {
namespace {

enum class Store { Xor, Copy };

// Both routines share this loop. The bitmap is one contiguous run of height x words
// words. Nothing here trusts the data: a row outside the screen is skipped, and so is any
// byte whose frame-buffer address (from a damaged scanline table, say) lies outside the
// 16 KB buffer; bank reads wrap at 64 KB like the 16-bit offsets they are.
void blit(host::Machine& machine, int16_t row, int16_t col, int16_t height, int16_t words,
          uint16_t source, Store store) {
  if (height < 1 || words < 1 || row < 0 || row + height > 200 || col < 0 || col + 2 * words > 80) {
    ++machine.display.blitsOutsideScreen;
  }
  auto& vram = machine.display.frameBuffer();
  const host::GraphicsBank& bank = machine.bank;
  uint16_t s = source;
  for (int i = 0; i < height; ++i) {
    const int screenRow = row + i;
    if (screenRow < 0 || screenRow >= 200) {
      s = static_cast<uint16_t>(s + 2 * (words > 0 ? words : 0));
      continue;
    }
    uint32_t d = static_cast<uint16_t>(
        bank.word(static_cast<uint16_t>(scanlineTableOffset + 2 * screenRow)) + col);
    for (int j = 0; j < words; ++j) {
      const uint16_t w = bank.word(s);
      const uint8_t bytes[2] = {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8)};
      for (int k = 0; k < 2; ++k) {
        const uint32_t at = d + k;
        if (at >= vram.size()) continue;
        vram[at] = store == Store::Xor ? static_cast<uint8_t>(vram[at] ^ bytes[k]) : bytes[k];
      }
      s = static_cast<uint16_t>(s + 2);
      d += 2;
    }
  }
  machine.display.markChanged();
}

}  // namespace

void WINXOR(host::Machine& machine, int16_t row, int16_t col, int16_t height, int16_t words,
            uint16_t source) {
  blit(machine, row, col, height, words, source, Store::Xor);
}

void WINPOKE(host::Machine& machine, int16_t row, int16_t col, int16_t height, int16_t words,
             uint16_t source) {
  blit(machine, row, col, height, words, source, Store::Copy);
}

void xorSprite(host::Machine& machine, Sprite sprite, int16_t row, int16_t col) {
  const SpriteInfo& s = video::sprite(sprite);
  WINXOR(machine, row, col, s.height, s.words, s.offset);
}

void pokeSprite(host::Machine& machine, Sprite sprite, int16_t row, int16_t col) {
  const SpriteInfo& s = video::sprite(sprite);
  WINPOKE(machine, row, col, s.height, s.words, s.offset);
}

}  // namespace video
