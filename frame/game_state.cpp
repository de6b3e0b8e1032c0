/*
 * Flattens the running game into one JSON object of named values. describeState writes the
 * machine, keyboard and music values, then hands the same object to describeRound for the
 * championship, round, targets and records. Targets become small nested objects through the toJson
 * overloads. The object passed in must be null or already an object, since nlohmann::json throws
 * when a string key is used on anything else; keys it already holds are overwritten or left in
 * place.
 */
#include "frame/game_state.h"

#include <nlohmann/json.hpp>

#include "frame/keyboard_service.h"

namespace game {
namespace {

// Each inner pair starts with a string, so nlohmann::json builds an object here and not an array.
nlohmann::json toJson(const Plate& p) {
  return {{"row", p.row}, {"col", p.col}, {"hSpeed", p.hSpeed}, {"vSpeed", p.vSpeed}};
}
nlohmann::json toJson(const Runner& r) {
  return {{"state", r.state}, {"row", r.row}, {"col", r.col}, {"speed", r.speed}};
}
nlohmann::json toJson(const Fragment& f) {
  return {{"row", f.row}, {"col", f.col}};
}

void describeRound(const Game& game, nlohmann::json& out) {
  // judgeRound advances this as soon as a round is passed, so during the congratulation it reads
  // 6.
  out["roundNumber"] = game.championship.roundNumber;
  out["championshipScore"] = game.championship.championshipScore;

  const Sight& s = game.sight;
  out["sightRow"] = s.sightRow;
  out["sightCol"] = s.sightCol;
  out["drawnSightRow"] = s.drawnSightRow;
  out["drawnSightCol"] = s.drawnSightCol;
  out["sightSpeed"] = s.sightSpeed;
  out["sightMoved"] = s.sightMoved;
  out["hunterFrame"] = s.hunterFrame;
  out["shotCooldown"] = s.shotCooldown;
  out["animPhase"] = s.animPhase;
  out["flashRow"] = game.flash.flashRow;
  out["flashCol"] = game.flash.flashCol;

  out["clockMinutes"] = game.clock.clockMinutes;
  out["clockSeconds"] = game.clock.clockSeconds;
  out["clockText"] = game.clock.clockText;
  out["clockEvent"] = {{"on", game.machine.clockEvent.isOn()},
                       {"countdown", game.machine.clockEvent.countdown()}};

  const RoundTally& t = game.tally;
  out["shotsFired"] = t.shotsFired;
  out["platesLaunched"] = t.platesLaunched;
  out["platesHit"] = t.platesHit;
  out["rabbitsLaunched"] = t.rabbitsLaunched;
  out["rabbitsHit"] = t.rabbitsHit;
  out["ducksLaunched"] = t.ducksLaunched;
  out["ducksHit"] = t.ducksHit;

  const Targets& g = game.targets;
  out["plateFromLeft"] = toJson(g.plateFromLeft);
  out["plateFromRight"] = toJson(g.plateFromRight);
  out["duckFromLeft"] = toJson(g.duckFromLeft);
  out["duckFromRight"] = toJson(g.duckFromRight);
  out["rabbitFromLeft"] = toJson(g.rabbitFromLeft);
  out["rabbitFromRight"] = toJson(g.rabbitFromRight);
  // The array's four fragments go out under separate names, so the indices must match the names.
  out["fragmentUpLeft"] = toJson(g.fragments[fragmentUpLeft]);
  out["fragmentDownLeft"] = toJson(g.fragments[fragmentDownLeft]);
  out["fragmentUpRight"] = toJson(g.fragments[fragmentUpRight]);
  out["fragmentDownRight"] = toJson(g.fragments[fragmentDownRight]);
  // showRoundResults fills these figures and judgeRound sets roundPassed one screen later; between
  // the two, the verdict does not yet reflect the figures.
  const RoundResults& r = game.results;
  out["totalLaunched"] = r.totalLaunched;
  out["totalHits"] = r.totalHits;
  out["overallPercent"] = r.overallPercent;
  out["platesPercent"] = r.platesPercent;
  out["rabbitsPercent"] = r.rabbitsPercent;
  out["ducksPercent"] = r.ducksPercent;
  out["roundPassed"] = game.championship.roundPassed;
  out["recordNames"] = game.records.recordNames;
  out["recordScores"] = game.records.recordScores;
  // Empty while a new record's name is being typed, because enterName clears it first.
  out["playerName"] = game.playerName;
  out["randomDraws"] = game.random.draws();
  out["blitsOutsideScreen"] = game.machine.display.blitsOutsideScreen;
}

}  // namespace

void describeState(const Game& game, nlohmann::json& out) {
  const host::Machine& m = game.machine;
  out["screen"] = game.screen;
  out["queuedTones"] = m.tones.queuedTones();
  out["unit"] = m.unit();
  out["tickCount"] = m.tickCount();

  out["keyTableBase"] = game.controls.keyTableBase;
  // Normally offsets into the key-down table, but during the key redefinition these are bare scan
  // codes, with 129 for a control key not yet chosen.
  out["keyAddresses"] = game.controls.keyAddresses;
  out["menuKey"] = game.menu.menuKey;
  out["pressedKey"] = game.controls.pressedKey;
  out["firstKeyDown"] = firstKeyDown(m);
  out["keysDownCount"] = keysDownCount(m);
  // A far pointer in memory order: the offset word first, the segment two bytes after it.
  out["savedKeyboardVector"] = {{"offset", m.bank.word(savedVectorOffset)},
                                {"segment", m.bank.word(savedVectorOffset + 2)}};

  const MusicState& music = game.music;
  // The read position goes out one higher than it is stored: 0 appears as 1.
  out["musicState"] = {
      {"octave", music.octave},         {"length", music.length},
      {"tempo", music.tempo},           {"wholeNote", music.wholeNote},
      {"background", music.background}, {"titleReadPosition", music.titleReadPosition + 1}};
  describeRound(game, out);
}

}  // namespace game
