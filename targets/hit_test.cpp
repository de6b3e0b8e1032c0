// SPDX-License-Identifier: GPL-3.0-or-later
// The hit test: whether a target's box overlaps the sight's in the pass of a shot.
#include "round/round.h"
#include "targets/targets.h"

namespace game {
namespace {

// Whether two spans overlap, the first starting `offset` after the second: true when they
// share at least one row (or byte column).
bool overlaps(int offset, int firstLength, int secondLength) {
  return offset < 0 ? -offset < firstLength : offset < secondLength;
}

constexpr bool sameSize(video::Sprite a, video::Sprite b) {
  return video::sprite(a).height == video::sprite(b).height &&
         video::sprite(a).words == video::sprite(b).words;
}
static_assert(sameSize(rabbitBox, video::Sprite::RabbitRight1) &&
                  sameSize(rabbitBox, video::Sprite::RabbitLeft0) &&
                  sameSize(rabbitBox, video::Sprite::RabbitLeft1),
              "one box serves every rabbit frame");
static_assert(sameSize(duckBox, video::Sprite::DuckRight1) &&
                  sameSize(duckBox, video::Sprite::DuckLeft0) &&
                  sameSize(duckBox, video::Sprite::DuckLeft1),
              "one box serves every flying duck frame");

}  // namespace

bool hitTest(Game& game, int16_t row, int16_t col, video::Sprite box) {
  Sight& s = game.sight;
  if (s.shotCooldown < shotCooldownPasses) return false;  // only in the pass of the shot
  const video::SpriteInfo& sight = video::sprite(video::Sprite::Sight);
  const video::SpriteInfo& target = video::sprite(box);
  const bool vertical = overlaps(s.sightRow - row, sight.height, target.height);
  const bool horizontal = overlaps(s.sightCol - col, sight.byteWidth(), target.byteWidth());
  if (!vertical || !horizontal) return false;
  s.shotCooldown = afterHitCooldown;  // one shot hits one target at most
  hitSound(game);
  return true;
}

}  // namespace game
