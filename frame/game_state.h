// SPDX-License-Identifier: GPL-3.0-or-later
// The game's state as one list of named values: every struct's own fields, and what the
// state shows of the machine. A visitor called as visit(name, value) walks it; a value that
// has fields of its own (a visitFields member) is a group of them. Snapshots write it as
// JSON; anything else that must see every variable can walk the same list.
#pragma once

#include <array>
#include <cstdint>
#include <version>

#include "frame/field_list.h"
#include "frame/game.h"
#include "frame/keyboard_service.h"

namespace game {

// The keyboard vector the game saved when it took the keyboard, as a far pointer.
struct SavedVector {
  uint16_t offset = 0;
  uint16_t segment = 0;

  template <class Visitor>
  constexpr void visitFields(Visitor&& visit) const {
    visit("offset", offset);
    visit("segment", segment);
  }
};

// A member added to one of these structs must be added to its field list too.
static_assert(field_list::listsEveryMember<Controls>());
static_assert(field_list::listsEveryMember<Menu>());
static_assert(field_list::listsEveryMember<MusicState>());
static_assert(field_list::listsEveryMember<Championship>());
static_assert(field_list::listsEveryMember<Sight>());
static_assert(field_list::listsEveryMember<ShotFlash>());
static_assert(field_list::listsEveryMember<RoundTally>());
static_assert(field_list::listsEveryMember<Plate>());
static_assert(field_list::listsEveryMember<Runner>());
static_assert(field_list::listsEveryMember<Fragment>());
static_assert(field_list::listsEveryMember<RoundResults>());
static_assert(field_list::listsEveryMember<SavedVector>());
// The structs that hold strings are counted only where strings can be built at compile
// time: the browser build's older library cannot, and clang before 15 cannot evaluate the
// strings of GCC's library, though the library says it can.
#if __cpp_lib_constexpr_string >= 201907L && !(defined(__clang__) && __clang_major__ < 15)
static_assert(field_list::listsEveryMember<RoundClock>());
static_assert(field_list::listsEveryMember<Records>());
#endif
// The targets list each of their four fragments under its own name.
static_assert(field_list::visitedCount<Targets>() ==
              field_list::memberCount<Targets>() - 1 +
                  std::tuple_size_v<decltype(Targets::fragments)>);

template <class Visitor>
void visitState(const Game& game, Visitor&& visit) {
  const host::Machine& m = game.machine;
  visit("screen", game.screen);
  visit("queuedTones", m.tones.queuedTones());
  visit("unit", m.unit());
  visit("tickCount", m.tickCount());

  game.controls.visitFields(visit);
  game.menu.visitFields(visit);
  visit("firstKeyDown", firstKeyDown(m));
  visit("keysDownCount", keysDownCount(m));
  visit("savedKeyboardVector",
        SavedVector{m.bank.word(savedVectorOffset), m.bank.word(savedVectorOffset + 2)});
  visit("musicState", game.music);

  game.championship.visitFields(visit);
  game.sight.visitFields(visit);
  game.flash.visitFields(visit);
  game.clock.visitFields(visit);
  visit("clockEvent", m.clockEvent);
  game.tally.visitFields(visit);
  game.targets.visitFields(visit);
  game.results.visitFields(visit);
  game.records.visitFields(visit);
  visit("playerName", game.playerName);
  game.random.visitFields(visit);
  visit("blitsOutsideScreen", m.display.blitsOutsideScreen);
}

}  // namespace game
