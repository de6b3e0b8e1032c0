// SPDX-License-Identifier: GPL-3.0-or-later
// caza for the page: the program entry of the browser build. Loads the data files the page
// fetched, runs the game's screens on the page backend, keeps the record table and the
// control keys in the browser's local storage, plays the recordings the page opens, and
// answers the page's test hooks.
#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "frame/game_state.h"
#include "frame/screens.h"
#include "host/entry/saved_game_copy.h"
#include "host/entry/screen_pad_keys.h"
#include "host/entry/state_probe.h"
#include "host/headless/state_json.h"
#include "host/machine/messages.h"
#include "host/machine/saved_game.h"
#include "host/machine/state_hash.h"
#include "host/run/catch_up.h"
#include "host/run/recording_check.h"
#include "host/run/replay.h"
#include "host/web/paced_text_stream.h"
#include "host/web/page_bridge.h"
#include "host/web/page_recording.h"
#include "host/web/touch_view.h"
#include "host/web/web_backend.h"

namespace {

// Where the page puts the data files it fetched, in the program's file system.
constexpr const char* dataDirectory = "/data";

game::Game* activeGame = nullptr;
entry::SavedGameKeeper* activeKeeper = nullptr;  // while the player's game runs
std::string lastText;                            // the buffer handed to the page by caza_web_state

// A recording the page asked to play, `id` its number for the answer.
struct ReplayRequest {
  std::string text;
  bool fullSpeed = false;
  int id = 0;
  bool resume = false;  // the kept championship: it goes on live where it stopped
};
// The recordings asked for and not yet read through, in the order they came.
std::deque<ReplayRequest> askedReplays;
// One read through with every check holding: the session in progress ends, and a fresh game
// replays it.
struct CheckedReplay {
  ReplayRequest request;
  run::ScriptCheck check;
};
std::optional<CheckedReplay> nextReplay;
// After the game has ended, the page asks for another.
bool playAgainRequested = false;
// Within the page's call as the tab goes: a save then cannot wait for the lock on the text.
bool pageIsLeaving = false;
// From a championship's start to the menu's return: the page keeps its recording meanwhile.
bool championshipInPlay = false;
// While the game has ended, the program sleeps until the page calls.
constexpr double untilThePageCalls = -1;

// What the browser kept, through the same text as the desktop's save file; a damaged text
// is set aside by the page and the game starts with its defaults.
std::optional<host::SavedGame> keptInBrowser() {
  const std::string text = host::loadSavedText();
  if (text.empty()) return std::nullopt;
  std::string error;
  auto saved = host::fromText(text, error);
  if (!saved) caza_page_saved_damaged(error.c_str());
  return saved;
}

// Whether the player's pause holds: the round's clock switched off in the middle of a round.
bool pausedInRound(const game::Game& game) {
  return game.screen == "roundLoop" && !game.machine.clockEvent.isOn();
}

// The game's screens from start-up, with the records and keys the browser keeps (`kept`).
// While `live` is false (a kept championship replaying to where it stopped), nothing is kept:
// the tab that played it kept it.
void playKeeping(game::Game& game, std::optional<host::SavedGame> kept, const bool& live) {
  // Every tab of the page shares the local storage: each save merges this game's changes
  // into what is kept there at that moment, read again under the lock all tabs share just
  // before it is written. A text found damaged then is set aside as at start-up, never
  // written over.
  entry::SavedGameKeeper keeper(std::move(kept),
                                [&live](const entry::SavedGameKeeper::Merge& merge) {
                                  if (!live) return true;
                                  const host::SavedTextLock lock(!pageIsLeaving);
                                  return host::storeSavedText(host::toText(merge(keptInBrowser())));
                                });
  game::ScreenHooks hooks;
  hooks.screenBegins = [&keeper](game::Game& g, game::Screen screen) {
    if (screen == game::Screen::StartChampionship) championshipInPlay = true;
    if (screen == game::Screen::MainMenu) championshipInPlay = false;
    keeper.screenBegins(screen);
    if (auto* page = host::WebBackend::current()) {
      page->setPadKeys(entry::padKeysFor(g, screen));
      page->setGameKeys(entry::savedFrom(g).keys);
    }
  };
  hooks.screenEnded = [&keeper](game::Game& g, game::Screen screen) {
    keeper.screenEnded(g, screen);
  };
  hooks.programEnds = [&keeper](game::Game& g, game::Screen screen) {
    keeper.programEnds(g, screen);
  };
  activeKeeper = &keeper;
  try {
    game::runGame(game, hooks);
  } catch (...) {
    activeKeeper = nullptr;  // the keeper goes with this call
    championshipInPlay = false;
    throw;
  }
  activeKeeper = nullptr;
  championshipInPlay = false;
}

// The recording read through once, to find any fault before anything runs. "" if it is sound.
std::string recordingFault(const run::ScriptCheck& check) {
  if (!check.recording) return host::tr("this is not a recording of caza (--record)");
  if (check.fault) {
    return host::formatMessage(host::tr("line %s: %s"), std::to_string(check.fault->line).c_str(),
                               check.fault->message.c_str());
  }
  if (check.otherRules) return run::otherRulesMessage(*check.otherRules);
  if (check.otherDataFile) return run::otherDataFilesMessage(*check.otherDataFile);
  return "";
}

// Reads the recordings asked for through, in order, until one proves sound: that one is
// played next, and the session in progress (`machine`'s) is ended for it. Each one refused is
// answered at once, and the game in progress goes on as if nothing had been asked. Whether
// there was any to read.
bool readAskedReplays(host::Machine& machine) {
  const bool any = !askedReplays.empty();
  while (!nextReplay && !askedReplays.empty()) {
    // Out of the queue first: the page may ask for more while the reading hands it the thread.
    ReplayRequest request = std::move(askedReplays.front());
    askedReplays.pop_front();
    run::ScriptCheck check =
        run::checkScript(std::make_unique<host::PacedTextStream>(request.text), machine);
    if (std::string fault = recordingFault(check); !fault.empty()) {
      const nlohmann::json result = {{"id", request.id}, {"error", fault}};
      caza_page_replay_ended(result.dump().c_str());
      continue;
    }
    nextReplay = CheckedReplay{std::move(request), std::move(check)};
    machine.requestQuit();
  }
  return any;
}

// Plays a recording on a fresh game, as the desktop's --replay does, and tells the page how
// it ended: the final state hash, the checks that held, where it differed if it did.
void replay(host::Machine& machine, game::Game& game, const CheckedReplay& checked) {
  const ReplayRequest& request = checked.request;
  const run::ScriptCheck& check = checked.check;
  nlohmann::json result;
  result["id"] = request.id;
  run::takeRecordedSettings(*check.recording, game.settings);
  auto reader =
      std::make_shared<host::ScriptReader>(std::make_unique<host::PacedTextStream>(request.text));
  host::WebBackend page;
  page.setReplay(true);
  page.setPausedProbe([&game] { return pausedInRound(game); });
  page.setPageRequests(readAskedReplays);
  host::FullSpeedBackend fast;
  fast.setPageRequests(readAskedReplays);
  run::Replay replaying(
      [reader] { return reader->next(); }, game,
      request.fullSpeed ? static_cast<host::Backend&>(fast) : static_cast<host::Backend&>(page));
  host::ScriptPlayer& player = replaying.player();
  machine.setBackend(&replaying.backend());
  caza_page_replay_started(request.fullSpeed ? 1 : 0);
  game::ScreenHooks hooks;
  run::startAsRecorded(*check.recording, hooks);
  try {
    game::runGame(game, hooks);
    result["ended"] = player.ended();  // false: ended early (Esc, or another recording)
  } catch (const host::ReplayDiverged& d) {
    result["ended"] = false;
    result["diverged"] = {{"line", d.line},
                          {"unit", d.unit},
                          {"screen", d.screen},
                          {"recorded", host::hashText(d.recorded)},
                          {"replayed", host::hashText(d.replayed)}};
  }
  machine.setBackend(nullptr);
  result["hash"] = host::hashText(entry::stateProbe(game).hash());
  result["checksHeld"] = player.checksHeld();
  result["unit"] = machine.unit();
  result["seconds"] = static_cast<double>(machine.unit()) * host::unitSeconds;  // of game time
  caza_page_replay_ended(result.dump().c_str());
}

// The player has ended the game on `machine`: the page says so, and the next game starts
// when it asks, or when a recording it opens proves sound.
void waitForAnotherGame(host::Machine& machine) {
  caza_page_ended();
  for (;;) {
    readAskedReplays(machine);
    if (playAgainRequested || nextReplay) break;
    caza_page_sleep(untilThePageCalls);
  }
  playAgainRequested = false;
}

// The game as the player plays it, recorded as it goes; or, with `resumed`, the kept
// championship replayed unseen to where it stopped, then the player's from there, its
// recording one session from the start.
void play(host::Machine& machine, game::Game& game, const CheckedReplay* resumed) {
  host::WebBackend backend;
  backend.setPageRequests(readAskedReplays);
  // Asked each time the page gets the thread: the touch controls follow the game from there.
  backend.setPausedProbe([&game] {
    const bool paused = pausedInRound(game);
    const game::RoundTally& tally = game.tally;
    host::tellTouchView(game.machine, {game.screen, game.sight.sightRow, game.sight.sightCol,
                                       game.sight.sightSpeed, paused, tally.shotsFired,
                                       tally.platesHit + tally.ducksHit + tally.rabbitsHit,
                                       game.controls.keyAddresses});
    return paused;
  });
  // Recorded as it is played, with what the browser kept, so that it replays anywhere.
  std::optional<host::SavedGame> kept;
  host::RecordingHeader header;
  if (resumed) {
    header = *resumed->check.recording;
    kept = header.saved;
    run::takeRecordedSettings(header, game.settings);
  } else {
    kept = keptInBrowser();
    header = host::recordingHeaderFor(machine, std::string("caza ") + CAZA_VERSION + " (page)",
                                      game.settings.firstRound, game.settings.practice);
    header.saved = kept;
  }
  bool live = !resumed;
  std::shared_ptr<run::ResumedActions> actions;
  std::optional<host::ScriptPlayer> player;
  std::optional<run::CatchUp> catchUp;
  host::FullSpeedBackend fast;
  fast.setPageRequests(readAskedReplays);
  if (resumed) {
    actions = std::make_shared<run::ResumedActions>(
        std::make_shared<host::ScriptReader>(
            std::make_unique<host::PacedTextStream>(resumed->request.text)),
        nullptr);
    player.emplace([actions] { return actions->next(); });
    player->setStateProbe(entry::stateProbe(game));
    catchUp.emplace(*player, actions, backend, false,
                    [&live, &game, &backend, &player, id = resumed->request.id](host::Machine& m) {
                      live = true;
                      const nlohmann::json result = {
                          {"id", id},
                          {"resumed", true},
                          {"hash", host::hashText(entry::stateProbe(game).hash())},
                          {"unit", m.unit()},
                          {"checksHeld", player->checksHeld()}};
                      backend.presentNow(m);
                      backend.holdUnderOptions();
                      caza_page_replay_ended(result.dump().c_str());
                    });
    catchUp->idleMeanwhile(&fast);
    caza_page_replay_started(1);
  }
  host::PageRecorder recorder(catchUp ? static_cast<host::Backend&>(*catchUp) : backend,
                              entry::stateProbe(game), header);
  recorder.attach(machine);
  machine.setBackend(&recorder);
  try {
    playKeeping(game, std::move(kept), live);
  } catch (const host::ReplayDiverged& d) {
    // A kept championship that does not replay is none to go on with.
    const nlohmann::json result = {{"id", resumed->request.id},
                                   {"error", host::formatMessage(host::tr("it differs at unit %s"),
                                                                 std::to_string(d.unit).c_str())}};
    caza_page_replay_ended(result.dump().c_str());
  }
  recorder.finish(machine);
  machine.setBackend(nullptr);
}

enum class Session { failed, played, replayed };

// One session on a fresh machine: the game as the player plays it, or a recording replayed.
Session runSession() {
  host::Machine machine;
  machine.setDataDirectory(dataDirectory);
  if (auto error = game::loadDataFiles(machine)) {
    caza_page_failed(error->c_str());
    return Session::failed;
  }
  game::Game game(machine);
  activeGame = &game;
  const std::optional<CheckedReplay> request = std::exchange(nextReplay, std::nullopt);
  if (request && !request->request.resume) {
    replay(machine, game, *request);
  } else {
    play(machine, game, request ? &*request : nullptr);
  }
  activeGame = nullptr;
  const bool replayed = request && !request->request.resume;
  if (!replayed && !nextReplay) waitForAnotherGame(machine);
  return replayed ? Session::replayed : Session::played;
}

}  // namespace

int main() {
  // After a replay the game starts afresh; after the player has ended it, it starts again
  // when the page asks (or when a recording is opened).
  while (runSession() != Session::failed) {
  }
  return 1;
}

// ---- the page's calls (page_bridge.h) ----------------------------------------------------

extern "C" {

const char* caza_web_state() {
  if (!activeGame) return "";
  nlohmann::json state;
  host::JsonFields fields(state);
  game::visitState(*activeGame, fields);
  lastText = state.dump();
  return lastText.c_str();
}

const char* caza_web_state_hash() {
  if (!activeGame) return "";
  lastText = host::hashText(entry::stateProbe(*activeGame).hash());
  return lastText.c_str();
}

void caza_web_replay(const char* text, int size, int fullSpeed, int id) {
  askedReplays.push_back({std::string(text, static_cast<size_t>(size)), fullSpeed != 0, id});
}

void caza_web_resume(const char* text, int size, int id) {
  askedReplays.push_back({std::string(text, static_cast<size_t>(size)), true, id, true});
}

int caza_web_championship_in_play() {
  return championshipInPlay ? 1 : 0;
}

void caza_web_play_again() {
  playAgainRequested = true;
}

void caza_web_leaving() {
  if (!activeKeeper || !activeGame) return;
  pageIsLeaving = true;
  activeKeeper->programEnds(*activeGame);
  pageIsLeaving = false;
}

}  // extern "C"
