// SPDX-License-Identifier: GPL-3.0-or-later
// The four fragments of a hit plate, flying apart diagonally. One set serves both
// plates: a new hit replaces the fragments of the last one.
#include <array>

#include "targets/targets.h"
#include "video/blit.h"

namespace game {
namespace {

constexpr int16_t lowestFragmentRow = 112;
constexpr int16_t rightmostFragmentCol = 78;

struct FragmentKind {
  video::Sprite sprite;
  int16_t rowStep;
  int16_t colStep;
};
// In update order: up-left, down-left, up-right, down-right.
constexpr std::array<FragmentKind, 4> fragmentKinds{{
    {video::Sprite::FragmentUpLeft, -8, -2},
    {video::Sprite::FragmentDownLeft, +8, -2},
    {video::Sprite::FragmentUpRight, -8, +2},
    {video::Sprite::FragmentDownRight, +8, +2},
}};

bool gone(const Fragment& f, const FragmentKind& k) {
  const bool offRows = k.rowStep < 0 ? f.row <= 0 : f.row > lowestFragmentRow;
  const bool offCols = k.colStep < 0 ? f.col < 0 : f.col > rightmostFragmentCol;
  return offRows || offCols;
}

}  // namespace

void xorFragments(Game& game) {
  for (size_t i = 0; i < fragmentKinds.size(); ++i) {
    const Fragment& f = game.targets.fragments[i];
    if (f.row != 0) video::xorSprite(game.machine, fragmentKinds[i].sprite, f.row, f.col);
  }
}

void spawnFragments(Game& game, int16_t row, int16_t col) {
  xorFragments(game);
  for (Fragment& f : game.targets.fragments) f = {row, col};
  xorFragments(game);  // a plate hit at row 0 gives fragments that are absent at once
}

void updateFragments(Game& game) {
  for (size_t i = 0; i < fragmentKinds.size(); ++i) {
    Fragment& f = game.targets.fragments[i];
    const FragmentKind& k = fragmentKinds[i];
    if (f.row == 0) continue;
    video::xorSprite(game.machine, k.sprite, f.row, f.col);
    f.row = static_cast<int16_t>(f.row + k.rowStep);
    f.col = static_cast<int16_t>(f.col + k.colStep);
    if (gone(f, k)) {
      f.row = 0;
      continue;
    }
    video::xorSprite(game.machine, k.sprite, f.row, f.col);
  }
}

}  // namespace game
