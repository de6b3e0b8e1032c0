// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: program
// Running a hall: entries hidden and shown again by the operator, never deleted; an export
// imported into an empty store gives the same board, every recording replayed again;
// /metrics counts what the hall did; the built page served under /play/ with nothing
// outside its folder, alone with --no-board; the API reached from the origins allowed.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "hall/tests/hall_server.h"
#include "hall/tests/session_championships.h"
#include "tests/run_caza.h"

namespace {

using nlohmann::json;
using testing_support::HallServer;
using testing_support::runHall;
using testing_support::SiteFixture;
using testing_support::testRecording;

// Drives the hall program from outside, over HTTP through HallServer and by its command line
// through runHall, and checks that both tell the same of one store. Within a parameterised test,
// freshStore() names the same store at each call: that is how a command, or a second server,
// reaches the entries an earlier server took. The imports need a second, empty store and take it
// from anotherStore(). Servers in an inner block end with it, so the steps after it work on a
// store no hall is serving. The plain tests further down use SQLite, or a store that must not be
// opened.
class Operating : public testing_support::EachStoreTest {};

// Gives the entries in the order the API lists them, with its default page size. A body that is
// not JSON throws in the parse, which ends the test as failed.
json boardOf(const HallServer& hall) {
  return json::parse(hall.client().Get("/api/v1/board")->body)["entries"];
}

// Keeps the board's order, so comparing the result with a list of ids checks the ranking as well
// as who is on it.
std::vector<int> idsOn(const json& board) {
  std::vector<int> ids;
  for (const json& e : board) ids.push_back(e["id"]);
  return ids;
}

// The first entry a recording gives, taken by `hall`.
int submitted(const HallServer& hall, const std::string& recording) {
  // Only 201 will do, so the recording has to bring at least one entry the store does not hold
  // yet; one sent again would be answered 200. The check is an EXPECT because gtest's ASSERT
  // macros need a function returning void. Without an answer the id is 0.
  const auto r = hall.submit(recording);
  EXPECT_TRUE(r && r->status == 201) << (r ? r->body : "no answer");
  return r ? json::parse(r->body)["entries"][0]["id"].get<int>() : 0;
}

// What a value of /metrics is now ("NAME{LABELS}" as written), or -1.
double metric(const HallServer& hall, const std::string& name) {
  const std::string text = hall.client().Get("/metrics")->body;
  // The newline ties the name to the start of a line and the space to its end, so neither a
  // comment line nor a longer name with this one as its beginning matches. The value then starts
  // at + name.size() + 2, past both. As a missing metric gives -1, a test that expects 0 also
  // proves the metric is exposed.
  const size_t at = text.find("\n" + name + " ");
  return at == std::string::npos ? -1 : std::stod(text.substr(at + name.size() + 2));
}

TEST_P(Operating, HiddenEntriesLeaveTheBoardAndComeBackNeverDeleted) {
  HallServer hall(freshStore());
  const int champion = submitted(hall, testRecording("championship.caza"));
  const int failed = submitted(hall, testRecording("fail_round1.caza"));
  const std::string id = std::to_string(champion);
  struct Step {
    const char* command;
    std::string id;
    bool succeeds;
    // The ids left on the board after the step, best first.
    std::vector<int> board;
    std::string says;
  };
  // The steps share one store and run in order, each starting from what the one before left: the
  // second hide finds the entry hidden already, and a failed command must leave the board as it
  // was.
  const std::vector<Step> steps = {
      {"hide", id, true, {failed}, "entry " + id + " hidden"},
      {"hide", id, true, {failed}, "hidden"},  // twice is the same
      {"hide", "999", false, {failed}, "no entry 999"},
      {"unhide", id, true, {champion, failed}, "shown"},
      {"unhide", "999", false, {champion, failed}, "no entry 999"},
      {"hide", "x", false, {champion, failed}, "ID"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.command) + " " + s.id);
    // The command is a process of its own that writes to the store while the server runs. The
    // board is read straight after, so the server must not answer from an older copy of it.
    const auto run = runHall({s.command, s.id, "--db", freshStore()});
    EXPECT_EQ(run.exitStatus == 0, s.succeeds) << run.output;
    EXPECT_NE(run.output.find(s.says), std::string::npos) << run.output;
    EXPECT_EQ(idsOn(boardOf(hall)), s.board);
  }

  // Hidden, it is still there: its page says why it is off the board; the rank of those
  // below it does not count it.
  ASSERT_EQ(runHall({"hide", id, "--db", freshStore()}).exitStatus, 0);
  // The failed run stood second behind the champion; with the champion hidden it comes first and
  // its rank goes from 2 to 1.
  EXPECT_EQ(boardOf(hall)[0]["rank"], 1);
  const auto own = hall.client().Get("/api/v1/entries/" + id);
  ASSERT_EQ(own->status, 200);
  EXPECT_EQ(json::parse(own->body)["hidden"], true);
  EXPECT_NE(hall.client().Get("/entries/" + id)->body.find("hidden from the board"),
            std::string::npos);
  // The word must be absent here: the note belongs to the hidden entry's page alone, not to every
  // entry page.
  EXPECT_EQ(hall.client().Get("/entries/" + std::to_string(failed))->body.find("hidden"),
            std::string::npos);
  EXPECT_EQ(hall.client().Get("/api/v1/entries/" + id + "/recording")->status, 200);
}

TEST_P(Operating, AnExportImportedIntoAnEmptyStoreGivesTheSameBoard) {
  const auto folder = testing_support::scratchDir("export");
  json before;
  // Kept outside the block because the same id is asked for again in the second store: an import
  // has to keep the ids.
  int hidden = 0;
  {
    HallServer hall(freshStore());
    submitted(hall, testRecording("fail_round1.caza"));
    hidden = submitted(hall, testRecording("championship.caza"));
    // Its first championship is fail_round1's, played with the same keys: it is held
    // already, and the export lists it once.
    submitted(hall, testing_support::twoChampionshipsInOneSession().both);
    ASSERT_EQ(runHall({"hide", std::to_string(hidden), "--db", freshStore()}).exitStatus, 0);
    // Taken after the hide, so it holds two of the three entries. The later comparison is of the
    // whole JSON, ids and ranks included.
    before = boardOf(hall);
  }
  const auto exported = runHall({"export", folder.string(), "--db", freshStore()});
  ASSERT_EQ(exported.exitStatus, 0) << exported.output;
  // One entry from each of the first two recordings and one new one from the session of two
  // championships: 1 + 1 + 1. The hidden entry is among them, as an export leaves nothing out.
  EXPECT_NE(exported.output.find("3 entries written"), std::string::npos) << exported.output;

  const std::string empty = anotherStore();
  const auto imported = runHall(
      {"import", folder.string(), "--db", empty, "--data", testing_support::buildDir().string()});
  ASSERT_EQ(imported.exitStatus, 0) << imported.output;
  HallServer again(empty);
  EXPECT_EQ(boardOf(again), before);
  // The equal boards say nothing of the hidden entry, so it is asked for by its id: it must have
  // been imported, and still be hidden.
  EXPECT_EQ(
      json::parse(again.client().Get("/api/v1/entries/" + std::to_string(hidden))->body)["hidden"],
      true);
}

// A hall before championships were named stored a session's first championship again
// with its second recording, and its export lists it under both: imported, it is one entry.
TEST_P(Operating, AnImportOfAnEarlierHallsExportTakesEachChampionshipOnce) {
  const auto folder = testing_support::scratchDir("export");
  const testing_support::SessionRecordings session =
      testing_support::twoChampionshipsInOneSession();
  {
    HallServer hall(freshStore());
    submitted(hall, session.first);
    submitted(hall, session.both);
  }
  ASSERT_EQ(runHall({"export", folder.string(), "--db", freshStore()}).exitStatus, 0);
  // The first championship's line again, under the second recording, before its own.
  std::istringstream lines(testing_support::slurp(folder / "entries.jsonl"));
  // Two recordings were sent but the second added only its second championship, so the export has
  // one line for each championship.
  std::string first, second;
  ASSERT_TRUE(std::getline(lines, first) && std::getline(lines, second));
  json again = json::parse(first);
  // Only the recording's hash changes: the line still describes the first championship but now
  // names the recording that holds both.
  again["sha256"] = json::parse(second)["sha256"];
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // import reads it.
  std::ofstream(folder / "entries.jsonl") << first << "\n"
                                          << again.dump() << "\n"
                                          << second << "\n";

  const std::string empty = anotherStore();
  const auto imported = runHall(
      {"import", folder.string(), "--db", empty, "--data", testing_support::buildDir().string()});
  // A championship listed twice is no error: the import succeeds, and the board below has 2
  // entries from 3 lines.
  EXPECT_EQ(imported.exitStatus, 0) << imported.output;
  HallServer hall(empty);
  EXPECT_EQ(boardOf(hall).size(), 2u);
}

TEST_P(Operating, AnImportReplaysEveryRecordingAndTrustsNoFigureOfTheExport) {
  const auto folder = testing_support::scratchDir("export");
  {
    HallServer hall(freshStore());
    submitted(hall, testRecording("fail_round1.caza"));
    submitted(hall, testRecording("championship.caza"));
  }
  ASSERT_EQ(runHall({"export", folder.string(), "--db", freshStore()}).exitStatus, 0);
  // The export's figures raised, and one recording's bytes changed under its name.
  std::string lines = testing_support::slurp(folder / "entries.jsonl");
  // The pattern relies on how the export writes its JSON, with no space after the colon and
  // another field following the score.
  lines = std::regex_replace(lines, std::regex("\"score\":115,"), "\"score\":9999,");
  std::ofstream(folder / "entries.jsonl") << lines;
  // What follows the first newline is parsed as one JSON value, which works because the export has
  // just two lines; the second is the championship, sent last.
  const std::string championSha = json::parse(lines.substr(lines.find('\n') + 1))["sha256"];
  // The file keeps the name made from its former hash, so it is the comparison of bytes and name
  // that has to catch the change.
  std::ofstream(folder / "recordings" / (championSha + ".caza"), std::ios::app) << "# more\n";

  const std::string empty = anotherStore();
  const auto imported = runHall(
      {"import", folder.string(), "--db", empty, "--data", testing_support::buildDir().string()});
  // The import fails as a whole yet goes on past each bad line: both complaints are in its output,
  // and one entry is still taken.
  EXPECT_EQ(imported.exitStatus, 1);
  EXPECT_NE(imported.output.find("replays as 115 points (PEA), not as the export says"),
            std::string::npos)
      << imported.output;
  EXPECT_NE(imported.output.find(championSha + ".caza: its bytes are not the recording"),
            std::string::npos)
      << imported.output;
  HallServer again(empty);
  const json board = boardOf(again);
  ASSERT_EQ(board.size(), 1u);
  // The entry with the raised score is stored with the 115 its replay gives, not the 9999 of the
  // export, while the recording whose bytes changed is left out altogether.
  EXPECT_EQ(board[0]["score"], 115);
}

TEST_P(Operating, MetricsCountWhatTheHallTookAndRefused) {
  // The allowance of 3 goes to the recording taken, "units 1" and the first empty body. The body
  // over 1 MB is refused without using any of it, so it is the second empty one that gets 429.
  HallServer hall(freshStore(), {"--submissions-per-minute", "3"});
  const std::string refused = "caza_hall_submissions_refused_total{reason=";
  EXPECT_EQ(metric(hall, "caza_hall_entries_taken_total"), 0);
  EXPECT_EQ(metric(hall, "caza_hall_replay_queue_length"), 0);
  submitted(hall, testRecording("fail_round1.caza"));
  EXPECT_EQ(hall.submit("units 1\n")->status, 422);
  EXPECT_EQ(hall.submit(std::string(1024 * 1024 + 1, '#'))->status, 413);
  EXPECT_EQ(hall.submit("")->status, 422);
  EXPECT_EQ(hall.submit("")->status, 429);
  EXPECT_EQ(metric(hall, "caza_hall_entries_taken_total"), 1);
  EXPECT_EQ(metric(hall, refused + "\"does_not_replay\"}"), 2);
  EXPECT_EQ(metric(hall, refused + "\"too_large\"}"), 1);
  EXPECT_EQ(metric(hall, refused + "\"too_many\"}"), 1);
  // Nothing was refused for this reason, but the metric must be there with 0 rather than appear at
  // the first such refusal.
  EXPECT_EQ(metric(hall, refused + "\"store_unavailable\"}"), 0);
  // Every replay is in the histogram, each bucket counting those below it too.
  EXPECT_EQ(metric(hall, "caza_hall_replay_seconds_count"), 3);
  EXPECT_EQ(metric(hall, "caza_hall_replay_seconds_bucket{le=\"+Inf\"}"), 3);
  EXPECT_GT(metric(hall, "caza_hall_replay_seconds_sum"), 0);
}

// A store a hall of the first schema left (no hidden, no fast presses) is brought up to
// date at the next start with its entries as they were.
TEST_P(Operating, AStoreOfTheFirstSchemaKeepsItsEntriesWhenBroughtUpToDate) {
  std::string first;
  {
    HallServer hall(freshStore());
    const auto r = hall.submit(testRecording("fail_round1.caza"));
    ASSERT_EQ(r->status, 201);
    first = r->body;
  }
  // Takes the store back to version 1 by undoing the later schema. An index goes before the column
  // it uses, since SQLite does not drop a column that is still indexed.
  ASSERT_TRUE(testing_support::runSql(freshStore(),
                                      "DROP TABLE recording_entries;"
                                      "DROP INDEX entries_by_championship;"
                                      "ALTER TABLE entries DROP COLUMN championship;"
                                      "DROP INDEX entries_shown_by_score;"
                                      "CREATE INDEX entries_by_score ON entries (score DESC, id);"
                                      "ALTER TABLE entries DROP COLUMN hidden;"
                                      "ALTER TABLE entries DROP COLUMN fast_presses;"
                                      "UPDATE schema_version SET version = 1;"));
  HallServer again(freshStore());
  const auto r = again.submit(testRecording("fail_round1.caza"));
  // 200 with the same body shows that the upgraded store still knows the recording and its entry,
  // though the table recording_entries was dropped.
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->body, first);
  // The first entry of a fresh store has id 1. Hiding it works only if the upgrade has put the
  // hidden column back.
  ASSERT_EQ(runHall({"hide", "1", "--db", freshStore()}).exitStatus, 0);
  EXPECT_EQ(boardOf(again).size(), 0u);

  // A store of a newer hall is refused, not written.
  ASSERT_TRUE(testing_support::runSql(freshStore(), "UPDATE schema_version SET version = 99;"));
  const auto newer = runHall({"hide", "1", "--db", freshStore()});
  EXPECT_NE(newer.exitStatus, 0);
  EXPECT_NE(newer.output.find("schema version 99, newer than this hall's"), std::string::npos)
      << newer.output;
}

// A --db that names a file of something else is refused in one line, and the file is left
// as it was; the store opened half way is let go of (a leak check sees it).
TEST(HallSqlite, AFileThatIsNoDatabaseIsRefusedAndLeftAsItWas) {
  const auto file = testing_support::scratchDir("not-a-store") / "notes.txt";
  const std::string text = "not a database, but a page of someone's notes\n";
  std::ofstream(file) << text;
  const auto run = runHall({"hide", "1", "--db", "sqlite:" + file.string()});
  EXPECT_EQ(run.exitStatus, 1);
  // These are SQLite's own words. It reads a file's header only at the first access, so the error
  // comes after the open itself has succeeded.
  EXPECT_NE(run.output.find("file is not a database"), std::string::npos) << run.output;
  EXPECT_EQ(testing_support::slurp(file), text);
}

// Runs each TEST_P of Operating once for every kind of store; the plain TESTs around it are not
// affected.
INSTANTIATE_TEST_SUITE_P(EachStore, Operating, testing_support::everyStoreKind(),
                         testing_support::storeKindTestName);

TEST(HallSite, TheSiteIsServedUnderPlayWithNothingOutsideItsFolder) {
  // Declared before the hall, so that it is destroyed after it and the folder's owner outlives the
  // server.
  SiteFixture files;
  std::string skipped;
  HallServer hall(testing_support::freshStore(testing_support::StoreKind::Sqlite, skipped),
                  {"--site", files.site.string()});
  struct Case {
    std::string path;
    std::string acceptEncoding;
    int status;
    std::string body;
    std::string type;
    std::string encoding;
  };
  // 400 is for paths wrong in themselves: a ".." segment, plain or written with %2e or %2f, and a
  // broken escape such as %zz. 404 is for well-formed paths with nothing to serve. Of the
  // encodings a client accepts, br is preferred even when gzip is listed first, but "br;q=0" rules
  // it out and the gzip copy is sent.
  const std::vector<Case> cases = {
      {"/play/", "", 200, "<title>page</title>", "text/html; charset=utf-8", ""},
      {"/play/games/", "", 200, "games", "text/html; charset=utf-8", ""},
      {"/play/caza.js", "", 200, "plain script", "text/javascript; charset=utf-8", ""},
      {"/play/caza.js", "gzip, deflate, br", 200, "br copy", "text/javascript; charset=utf-8",
       "br"},
      {"/play/caza.js", "br;q=0, gzip", 200, "gz copy", "text/javascript; charset=utf-8", "gzip"},
      {"/play/out.txt", "", 404, "", "", ""},
      {"/play/up/secret.txt", "", 404, "", "", ""},
      {"/play/../secret.txt", "", 400, "", "", ""},
      {"/play/%2e%2e/secret.txt", "", 400, "", "", ""},
      {"/play/games/..%2f..%2fsecret.txt", "", 400, "", "", ""},
      {"/play/%zz.js", "", 400, "", "", ""},
      {"/play/pipe.js", "", 404, "", "", ""},
      {"/play/none.js", "", 404, "", "", ""},
  };
  httplib::Client client = hall.client();
  // The copies hold plain words such as "br copy" in place of compressed data, so the client must
  // hand over the body as sent instead of trying to decode it.
  client.set_decompress(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + c.acceptEncoding);
    httplib::Headers headers;
    if (!c.acceptEncoding.empty()) headers.emplace("Accept-Encoding", c.acceptEncoding);
    const auto r = client.Get(c.path.c_str(), headers);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.status);
    if (c.status != 200) {
      EXPECT_EQ(r->body.find("outside"), std::string::npos);
      continue;
    }
    EXPECT_EQ(r->body, c.body);
    EXPECT_EQ(r->get_header_value("Content-Type"), c.type);
    EXPECT_EQ(r->get_header_value("Content-Encoding"), c.encoding);
  }
  // The client does not follow redirects unless told to, so the 302 itself is seen. With the slash
  // added, a browser resolves the page's relative links below /play/.
  EXPECT_EQ(client.Get("/play")->status, 302);
  EXPECT_EQ(client.Get("/api/v1/board")->status, 200) << "the board beside the site";
}

TEST(HallSite, NoBoardServesTheSiteAloneAtTheTop) {
  SiteFixture files;
  // The folder does not exist, so SQLite could not create a store in it: the hall starts only if
  // --no-board leaves the store unopened.
  HallServer hall("sqlite:/nonexistent/never-opened.sqlite",
                  {"--site", files.site.string(), "--no-board"});
  EXPECT_EQ(hall.client().Get("/")->body, "<title>page</title>");
  EXPECT_EQ(hall.client().Get("/caza.js")->body, "plain script");
  EXPECT_EQ(hall.client().Get("/out.txt")->status, 404);
  EXPECT_EQ(hall.client().Get("/api/v1/board")->status, 404);
  EXPECT_NE(runHall({"serve", "--no-board"}).exitStatus, 0) << "--no-board needs --site";
}

TEST(HallSite, TheApiAnswersTheOriginsAllowedAlone) {
  std::string skipped;
  HallServer hall(testing_support::freshStore(testing_support::StoreKind::Sqlite, skipped),
                  {"--allow-origin", "https://a.example", "--allow-origin", "https://b.example"});
  for (const std::string origin : {"https://a.example", "https://b.example"}) {
    const auto r = hall.client().Get("/api/v1/board", {{"Origin", origin}});
    // The header can name just one origin, so with two allowed the hall has to echo the one that
    // asks.
    EXPECT_EQ(r->get_header_value("Access-Control-Allow-Origin"), origin);
    const auto preflight = hall.client().Options("/api/v1/entries", {{"Origin", origin}});
    EXPECT_EQ(preflight->status, 204);
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Methods"), "GET, POST");
  }
  // The second origin begins with an allowed one, so a comparison by prefix would let it in: the
  // whole value must match. An empty Origin matches nothing either.
  for (const std::string origin : {"https://c.example", "https://a.example.evil", ""}) {
    const auto r = hall.client().Get("/api/v1/board", {{"Origin", origin}});
    EXPECT_FALSE(r->has_header("Access-Control-Allow-Origin")) << origin;
    // Only the absence of the header is checked, not the status: it is the browser that blocks a
    // page when the header is missing.
    EXPECT_FALSE(hall.client()
                     .Options("/api/v1/entries", {{"Origin", origin}})
                     ->has_header("Access-Control-Allow-Methods"));
  }
}

}  // namespace
