// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: program
// caza-hall over HTTP: the tests' recordings and a championship the bot plays are replayed
// and ranked by what their replays reach; a recording sent again gets the same answer; a
// recording that does not replay, or is no ranked championship, is refused in one line.
#include "hall/tests/hall_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "hall/tests/bot_championship.h"
#include "hall/tests/postgres_cluster.h"
#include "hall/tests/session_championships.h"
#include "tests/run_caza.h"

namespace {

using nlohmann::json;
using testing_support::HallServer;
using testing_support::slurp;
using testing_support::testRecording;

// Every test runs against each kind of store, a fresh one of its own.
class Hall : public testing_support::EachStoreTest {};

// `text` with its first line starting `from` made to start `to` instead.
std::string withLineChanged(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find("\n" + from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at + 1, from.size(), to);
  return text;
}

// A whole championship the bot plays, recorded by the real program, with `name` typed at
// its end.
std::string botChampionship(const std::string& name) {
  const std::string script =
      testing_support::withNameTyped(testing_support::botChampionshipScript(), name);
  EXPECT_FALSE(script.empty());
  return testing_support::recordedBy(script, testing_support::scratchDir("bot") / "bot.caza");
}

json body(const httplib::Result& r) {
  return json::parse(r->body);
}

TEST_P(Hall, TheTestsRecordingsGiveTheEntriesTheirReplaysReach) {
  struct Case {
    const char* file;
    int status;
    const char* name;  // the entry's, or what the refusal says
    int score;
    int roundsPassed;
  };
  const std::vector<Case> cases = {
      {"championship.caza", 201, "CAMPEON", 4985, 5},
      {"fail_round1.caza", 201, "PEA", 115, 0},
      {"esc_held.caza", 422, "no championship played to its end screen", 0, 0},
      {"instructions.caza", 422, "no championship played to its end screen", 0, 0},
      {"pause_resume.caza", 422, "no championship played to its end screen", 0, 0},
      {"redefine.caza", 422, "no championship played to its end screen", 0, 0},
  };
  HallServer hall(freshStore());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto r = hall.submit(testRecording(c.file));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, c.status) << r->body;
    if (c.status != 201) {
      EXPECT_EQ(r->body, std::string(c.name) + "\n");
      continue;
    }
    const json entries = body(r)["entries"];
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]["name"], c.name);
    EXPECT_EQ(entries[0]["score"], c.score);
    EXPECT_EQ(entries[0]["roundsPassed"], c.roundsPassed);
  }
}

// The bot's championship twice, each with a name of its own, and the tests' two: the board
// ranks them by score, the bot's second (an equal score) after the one taken before it;
// every answer given again for the same bytes is the first one.
TEST_P(Hall, ChampionshipsRankByTheirReplayedScoresAndAreTakenOnce) {
  const std::string hostileName = "<>&\"'";
  const std::string bot = botChampionship(hostileName);
  const std::string botAgain = botChampionship("OTRO");
  const std::string champion = testRecording("championship.caza");
  const std::string failed = testRecording("fail_round1.caza");
  HallServer hall(freshStore());

  std::vector<json> taken;
  for (const std::string* recording : {&failed, &champion, &bot, &botAgain}) {
    const auto r = hall.submit(*recording);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 201) << r->body;
    taken.push_back(body(r)["entries"][0]);
    const auto again = hall.submit(*recording);
    EXPECT_EQ(again->status, 200);
    EXPECT_EQ(again->body, r->body) << "a recording sent twice is answered as the first time";
  }
  const json& botEntry = taken[2];
  EXPECT_EQ(botEntry["name"], hostileName);
  EXPECT_EQ(botEntry["roundsPassed"], 5);
  EXPECT_GE(botEntry["score"], 2500 + 5 * 5 * 75);
  EXPECT_EQ(taken[3]["score"], taken[2]["score"]);

  // Best first; an equal score after the earlier one.
  std::vector<json> expected = taken;
  std::stable_sort(expected.begin(), expected.end(),
                   [](const json& a, const json& b) { return a["score"] > b["score"]; });
  const auto board = hall.client().Get("/api/v1/board?period=week&limit=10");
  ASSERT_TRUE(board);
  ASSERT_EQ(board->status, 200);
  const json shown = body(board)["entries"];
  ASSERT_EQ(shown.size(), expected.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i]["id"], expected[i]["id"]) << "place " << i + 1;
    EXPECT_EQ(shown[i]["rank"], i + 1);
  }
  // An answer gives the rank the entry has then: the bot's second, taken last, has its place.
  const auto copyShown = std::find_if(shown.begin(), shown.end(),
                                      [&](const json& e) { return e["id"] == taken[3]["id"]; });
  ASSERT_NE(copyShown, shown.end());
  EXPECT_EQ(taken[3]["rank"], (*copyShown)["rank"]);
  const auto second = hall.client().Get("/api/v1/board?limit=1&offset=1");
  EXPECT_EQ(body(second)["entries"][0]["id"], expected[1]["id"]);

  // The page for people shows the name as it is, never as markup.
  const auto page = hall.client().Get("/?period=month");
  ASSERT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("\">&lt;&gt;&amp;&quot;&#39;</a>"), std::string::npos) << page->body;
  EXPECT_EQ(page->body.find(hostileName), std::string::npos);

  const std::string id = std::to_string(botEntry["id"].get<int>());
  const auto own = hall.client().Get("/api/v1/entries/" + id);
  ASSERT_EQ(own->status, 200);
  const json rounds = body(own)["rounds"];
  ASSERT_EQ(rounds.size(), 5u);
  for (const json& round : rounds) {
    EXPECT_TRUE(round["passed"]);
    EXPECT_LE(round["hits"], round["targets"]);
    EXPECT_GE(round["overallPercent"], 75);
  }
  const auto recording = hall.client().Get("/api/v1/entries/" + id + "/recording");
  ASSERT_EQ(recording->status, 200);
  EXPECT_EQ(recording->body, bot) << "the recording comes back as it was sent";
}

// A session of two championships is sent after each: its second recording holds the first
// championship again, which keeps the one entry it has whichever recording came first. A
// copy that differs by its comments, snapshots and the units it waits at its end holds the
// same championship.
TEST_P(Hall, EachChampionshipOfASessionIsTakenOnceWhicheverRecordingHoldsIt) {
  const testing_support::SessionRecordings session =
      testing_support::twoChampionshipsInOneSession();
  ASSERT_FALSE(session.first.empty());
  ASSERT_FALSE(session.both.empty());
  // The entries of the answer, which must have `status`.
  const auto answered = [](const HallServer& hall, const std::string& recording, int status) {
    const auto r = hall.submit(recording);
    EXPECT_TRUE(r && r->status == status) << (r ? r->body : "no answer");
    return r && r->status == status ? body(r)["entries"] : json::array();
  };
  const auto boardSize = [](const HallServer& hall) {
    return body(hall.client().Get("/api/v1/board?limit=10"))["entries"].size();
  };
  {
    SCOPED_TRACE("the first recording, then both");
    HallServer hall(freshStore());
    const json first = answered(hall, session.first, 201);
    ASSERT_EQ(first.size(), 1u);
    const json both = answered(hall, session.both, 201);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0], first[0]) << "the first keeps its id and rank";
    EXPECT_EQ(both[1]["name"], "ZARPEKO");
    EXPECT_EQ(boardSize(hall), 2u);
    EXPECT_EQ(answered(hall, session.both, 200), both) << "sent again, the same answer";

    std::string copy = withLineChanged(session.first, "at 1\n", "at 1\n# a copy\nsnap copy\n");
    copy.insert(copy.rfind("end\n"), "units 500\n# the copy waits longer\n");
    EXPECT_EQ(answered(hall, copy, 200), first);
    EXPECT_EQ(boardSize(hall), 2u);
  }
  {
    SCOPED_TRACE("both, then the first recording");
    HallServer hall(anotherStore());
    const json both = answered(hall, session.both, 201);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(answered(hall, session.first, 200), json::array({both[0]}));
    EXPECT_EQ(boardSize(hall), 2u);
  }
}

TEST_P(Hall, ARecordingWithOneKeyChangedIsRefusedAtTheCheckThatFails) {
  const std::string original = testRecording("fail_round1.caza");
  // The first press of the fire key made a press of the left arrow.
  const std::string changed = withLineChanged(original, "down 57", "down 75");
  const size_t changedAt = original.find("\ndown 57");
  const int changedLine =
      1 + static_cast<int>(std::count(original.begin(), original.begin() + changedAt + 1, '\n'));
  HallServer hall(freshStore());
  const auto r = hall.submit(changed);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 422) << r->body;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r->body, m,
                                std::regex("^line (\\d+): the replay differs from "
                                           "the recording at unit \\d+ ")))
      << r->body;
  const int line = std::stoi(m[1]);
  EXPECT_GT(line, changedLine);
  std::istringstream lines(changed);
  std::string text;
  for (int i = 0; i < line; ++i) std::getline(lines, text);
  EXPECT_EQ(text.rfind("check ", 0), 0u) << "line " << line << " is " << text;
  EXPECT_EQ(std::count(r->body.begin(), r->body.end(), '\n'), 1);
}

TEST_P(Hall, HostileBodiesAreRefusedInOneLine) {
  const std::string failed = testRecording("fail_round1.caza");
  const std::string header = "# caza recording 1\n# round 1\n";
  struct Case {
    const char* what;
    std::string body;
    int status;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"empty", "", 422, "not a recording"},
      {"a plain script", "units 10\ntap enter\n", 422, "not a recording"},
      {"bytes", std::string("\0\xff\xfe garbage\n", 13), 422, "line 1: "},
      {"a line too long", header + std::string(5000, 'a') + "\nend\n", 422, "line 3: "},
      {"cut short", header + "at 10\n", 422, "no 'end' line"},
      {"a practice run", withLineChanged(failed, "# round 1", "# round 2"), 422,
       "a practice run (from round 2) is not ranked"},
      {"other data files", withLineChanged(failed, "# data DEDO.BIN 6", "# data DEDO.BIN 7"), 422,
       "other data files"},
      {"other rules", withLineChanged(failed, "# round 1", "# rules 2\n# round 1"), 422,
       "made with rules 2; this hall judges rules 1"},
      {"longer than three hours", header + "at 6300000\nend\n", 422,
       "the recording plays longer than this hall replays"},
      {"over 1 MB", std::string(1024 * 1024 + 1, '#'), 413, "larger than this hall takes"},
  };
  HallServer hall(freshStore());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = hall.submit(c.body);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.status);
    EXPECT_NE(r->body.find(c.says), std::string::npos) << r->body;
    EXPECT_EQ(std::count(r->body.begin(), r->body.end(), '\n'), 1) << r->body;
  }
  EXPECT_EQ(body(hall.client().Get("/api/v1/board"))["entries"].size(), 0u);
}

TEST_P(Hall, TheBoardAndTheEntriesRefuseWhatTheyDoNotHave) {
  HallServer hall(freshStore());
  const std::vector<std::pair<std::string, int>> cases = {
      {"/api/v1/board?period=year", 400},
      {"/api/v1/board?limit=0", 400},
      {"/api/v1/board?limit=101", 400},
      {"/api/v1/board?limit=1e3", 400},
      {"/api/v1/board?offset=-1", 400},
      {"/api/v1/entries/1", 404},
      {"/api/v1/entries/1/recording", 404},
      {"/api/v1/entries/x", 404},
      {"/api/v1/entries/99999999999999999999", 404},
      {"/healthz", 200},
  };
  for (const auto& [path, status] : cases) {
    const auto r = hall.client().Get(path);
    ASSERT_TRUE(r) << path;
    EXPECT_EQ(r->status, status) << path << ": " << r->body;
  }
}

TEST_P(Hall, EachAddressSubmitsAtMostItsShareAMinute) {
  HallServer hall(freshStore(), {"--submissions-per-minute", "2"});
  EXPECT_EQ(hall.submit("")->status, 422);
  EXPECT_EQ(hall.submit("")->status, 422);
  EXPECT_EQ(hall.submit("")->status, 429);
  EXPECT_EQ(hall.client().Get("/api/v1/board")->status, 200) << "reading is not limited";
}

TEST_P(Hall, TheStoreKeepsItsEntriesForTheNextStart) {
  const std::string& store = freshStore();
  std::string first;
  {
    HallServer hall(store);
    const auto r = hall.submit(testRecording("fail_round1.caza"));
    ASSERT_EQ(r->status, 201);
    first = r->body;
  }
  HallServer again(store);
  const auto r = again.submit(testRecording("fail_round1.caza"));
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->body, first);
}

// PostgreSQL gone: submissions are answered 503 (nothing taken), and once it is back the
// same hall takes them again, with no restart.
TEST(HallOnPostgresql, SubmissionsWait503UntilTheDatabaseIsBack) {
  std::string skipped;
  const std::string store =
      testing_support::freshStore(testing_support::StoreKind::Postgresql, skipped);
  if (!skipped.empty()) GTEST_SKIP() << skipped;
  ASSERT_FALSE(store.empty());
  HallServer hall(store);
  const std::string recording = testRecording("fail_round1.caza");
  testing_support::PostgresCluster::shared()->stop();
  const auto refused = hall.submit(recording);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 503) << refused->body;
  EXPECT_EQ(hall.client().Get("/healthz")->status, 503);
  EXPECT_EQ(hall.client().Get("/api/v1/board")->status, 503);

  ASSERT_TRUE(testing_support::PostgresCluster::shared()->start());
  EXPECT_EQ(hall.client().Get("/healthz")->status, 200);
  const auto taken = hall.submit(recording);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->status, 201) << taken->body;
  EXPECT_EQ(body(hall.client().Get("/api/v1/board"))["entries"].size(), 1u);
}

// The password of a PostgreSQL URL is never shown, even where the store cannot be opened.
TEST(HallOnPostgresql, APasswordInTheUrlIsNeverShown) {
  const auto run =
      testing_support::runHall({"serve", "--listen", "127.0.0.1:0", "--db",
                                "postgresql://hall:s3cr3t@127.0.0.1:1/hall?password=s3cr3t",
                                "--data", testing_support::buildDir().string()});
  EXPECT_NE(run.exitStatus, 0);
  EXPECT_EQ(run.output.find("s3cr3t"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("postgresql://hall:***@127.0.0.1:1/hall?password=***"),
            std::string::npos)
      << run.output;
}

INSTANTIATE_TEST_SUITE_P(EachStore, Hall, testing_support::everyStoreKind(),
                         testing_support::storeKindTestName);

}  // namespace
