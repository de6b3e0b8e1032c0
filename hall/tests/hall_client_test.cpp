// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: program
// caza sending its championships to a real caza-hall on this machine: a championship played
// headless reaches the board with the score the game's state shows; with the hall down the
// game goes on, waits in the outbox and is sent at the next start; a refused one leaves the
// queue with its reason; --hall-send prints each answer; two championships of one run are
// each on the board once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "hall/tests/hall_server.h"
#include "hall/tests/session_championships.h"
#include "tests/run_caza.h"

namespace {

using testing_support::HallServer;
using CazaRun = testing_support::Run;

std::filesystem::path recordingFile(const std::string& name) {
  return std::filesystem::path(CAZA_SOURCE_DIR) / "tests" / "recordings" / name;
}

std::string address(const HallServer& hall) {
  return "http://127.0.0.1:" + std::to_string(hall.port()) + "/";
}

nlohmann::json board(const HallServer& hall) {
  auto answer = hall.client().Get("/api/v1/board");
  if (!answer || answer->status != 200) return nlohmann::json::array();
  return nlohmann::json::parse(answer->body)["entries"];
}

std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  return files;
}

class HallClient : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string skipped;
    store_ = testing_support::freshStore(testing_support::StoreKind::Sqlite, skipped);
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    data_ = testing_support::scratchDir("data");
  }

  // caza with the user's data folder of this test, in English.
  CazaRun caza(const std::string& args) const {
    return testing_support::runCazaInEnvironment("LC_ALL=C XDG_DATA_HOME='" + data_.string() + "'",
                                                 args);
  }
  // The recorded championship played headless, with a snapshot `last` of the state it
  // ends in.
  CazaRun playChampionship(const std::string& hall) const {
    std::string script = testing_support::testRecording("championship.caza");
    script.insert(script.rfind("at "), "snap last\n");
    const auto file = testing_support::scratchDir("script") / "championship.caza";
    std::ofstream(file) << script;
    return caza("--headless --script '" + file.string() + "' --out . --hall " + hall);
  }
  // A start that plays nothing, as the next start of the program.
  CazaRun startAgain(const std::string& hall) const {
    const auto script = testing_support::scratchDir("script") / "nothing.txt";
    std::ofstream(script) << "wait 2\n";
    return caza("--headless --script '" + script.string() + "' --out . --hall " + hall);
  }
  // A recording's keys alone, as a plain script, with a snapshot `last` of the state it
  // ends in: played with other records or as a practice run, its checks would not hold.
  static std::filesystem::path plainScript(const std::string& name) {
    std::string script;
    std::istringstream recording(testing_support::testRecording(name));
    for (std::string line; std::getline(recording, line);) {
      if (line.rfind('#', 0) != 0 && line.rfind("check ", 0) != 0) script += line + "\n";
    }
    script.insert(script.rfind("at "), "snap last\n");
    const auto file = testing_support::scratchDir("script") / (name + ".txt");
    std::ofstream(file) << script;
    return file;
  }
  std::filesystem::path outbox() const { return data_ / "caza" / "outbox"; }

  std::string store_;
  std::filesystem::path data_;
};

// The score the hall ranks is the one the game reached: the state of its record step.
TEST_F(HallClient, AChampionshipPlayedHeadlessReachesTheBoardWithTheScoreTheGameShows) {
  HallServer hall(store_);
  const CazaRun run = playChampionship(address(hall));
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  const nlohmann::json state = run.state("last");
  const nlohmann::json entries = board(hall);
  ASSERT_EQ(entries.size(), 1u) << run.errors;
  EXPECT_EQ(entries[0]["score"], state["championshipScore"]);
  EXPECT_EQ(entries[0]["name"], state["playerName"]);
  EXPECT_EQ(entries[0]["rank"], 1);
  EXPECT_EQ(entries[0]["roundsPassed"], 5);
  // The answer is told the player: standard error here, a notice on the picture in a window.
  const std::string told = "hall of fame: " + state["playerName"].get<std::string>() + ", " +
                           std::to_string(state["championshipScore"].get<int>()) +
                           " points: number 1";
  EXPECT_NE(run.errors.find(told), std::string::npos) << run.errors;
  EXPECT_TRUE(filesIn(outbox()).empty()) << "a game the hall took leaves the outbox";

  // Sent again (the same championship, the same recording), it is the same entry.
  const CazaRun again = playChampionship(address(hall));
  EXPECT_NE(again.errors.find("taken before"), std::string::npos) << again.errors;
  EXPECT_EQ(board(hall).size(), 1u);
}

// A game kept with --save starts from the player's own records: its recording names them,
// and the hall replays it from them (here the name goes in at the table's foot, where with
// the default records it would be first).
TEST_F(HallClient, AGamePlayedWithKeptRecordsIsSentWithThem) {
  HallServer hall(store_);
  const auto file = plainScript("fail_round1.caza");
  const auto saves = testing_support::scratchDir("saves");
  std::ofstream(saves / "records-and-keys.txt")
      << "caza-save 1\nrecord 1 900 ANA\nrecord 2 800 BEA\nrecord 3 700 CRIS\n"
         "record 4 600 DANI\nrecord 5 500 EVA\nrecord 6 0 FER\nkey up 16\nkey down 30\n"
         "key left 24\nkey right 25\nkey fire 57\nkey pause 59\n";

  const CazaRun run = caza("--headless --script '" + file.string() + "' --out . --save-dir '" +
                           saves.string() + "' --hall " + address(hall));
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  ASSERT_EQ(run.errors.find("damaged"), std::string::npos) << run.errors;
  const nlohmann::json state = run.state("last");
  const nlohmann::json entries = board(hall);
  ASSERT_EQ(entries.size(), 1u) << run.errors;
  EXPECT_EQ(entries[0]["score"], state["championshipScore"]);
  EXPECT_EQ(entries[0]["name"], state["playerName"]);
  EXPECT_NE(state["playerName"], "ZARPEKO") << "the name was typed";
  const std::string kept = testing_support::slurp(saves / "records-and-keys.txt");
  EXPECT_NE(kept.find("record 6 " + std::to_string(state["championshipScore"].get<int>())),
            std::string::npos)
      << kept;
}

// A practice run plays to its end screen as a championship does (the same keys without
// --round reach the board above), and is never sent.
TEST_F(HallClient, APracticeRunIsNeverSent) {
  HallServer hall(store_);
  const CazaRun run = caza("--headless --script '" + plainScript("fail_round1.caza").string() +
                           "' --out . --round 1 --hall " + address(hall));
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_GT(run.state("last")["championshipScore"], 0) << "it played its round";
  EXPECT_EQ(run.errors.find("hall of fame"), std::string::npos) << run.errors;
  EXPECT_TRUE(filesIn(outbox()).empty());
  EXPECT_TRUE(board(hall).empty());
}

// The game sends the whole session after each championship: the second recording holds
// the first championship again, and the board still has it once.
TEST_F(HallClient, TwoChampionshipsOfOneRunAreEachOnTheBoardOnce) {
  const HallServer hall(store_);
  const auto script = testing_support::scratchDir("script") / "two.txt";
  std::ofstream(script) << testing_support::twoChampionshipsScript();
  const CazaRun run =
      caza("--headless --script '" + script.string() + "' --out . --hall " + address(hall));
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  const nlohmann::json entries = board(hall);
  ASSERT_EQ(entries.size(), 2u) << run.errors;
  EXPECT_EQ(entries[0]["name"], "PEA");
  EXPECT_EQ(entries[1]["name"], "ZARPEKO");
  EXPECT_TRUE(filesIn(outbox()).empty()) << run.errors;
}

TEST_F(HallClient, AGameTheHallDidNotTakeWaitsAndIsSentAtTheNextStart) {
  int port = 0;
  {
    const HallServer gone(store_);
    port = gone.port();
  }
  const std::string hallAddress = "http://127.0.0.1:" + std::to_string(port) + "/";
  const CazaRun down = playChampionship(hallAddress);
  EXPECT_EQ(down.exitStatus, 0) << "the game goes on without the hall: " << down.errors;
  EXPECT_NE(down.errors.find("not sent"), std::string::npos) << down.errors;
  const auto waiting = filesIn(outbox());
  ASSERT_EQ(waiting.size(), 1u);
  EXPECT_EQ(waiting[0].extension(), ".caza");
  EXPECT_EQ(testing_support::slurp(waiting[0]).rfind("# caza recording 1\n", 0), 0u);

  const HallServer back(store_, {}, "127.0.0.1:" + std::to_string(port));
  const CazaRun next = startAgain(hallAddress);
  EXPECT_EQ(next.exitStatus, 0) << next.errors;
  const nlohmann::json entries = board(back);
  ASSERT_EQ(entries.size(), 1u) << next.errors;
  EXPECT_EQ(entries[0]["roundsPassed"], 5);
  EXPECT_TRUE(filesIn(outbox()).empty());
}

TEST_F(HallClient, ARefusedGameLeavesTheQueueWithItsReason) {
  HallServer hall(store_);
  // A practice run from round 2 is never ranked.
  std::string practice = testing_support::testRecording("championship.caza");
  practice.replace(practice.find("# round 1"), 9, "# round 2");
  std::filesystem::create_directories(outbox());
  std::ofstream(outbox() / "000000000001-practice.caza") << practice;

  const CazaRun run = startAgain(address(hall));
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_NE(run.errors.find("refused"), std::string::npos) << run.errors;
  EXPECT_TRUE(filesIn(outbox()).empty());
  const auto refused = outbox() / "refused";
  EXPECT_EQ(testing_support::slurp(refused / "000000000001-practice.caza"), practice);
  EXPECT_NE(testing_support::slurp(refused / "000000000001-practice.reason").find("practice"),
            std::string::npos);
  EXPECT_TRUE(board(hall).empty());
}

TEST_F(HallClient, HallSendPrintsEachAnswerAndFailsWhereOneWasNotTaken) {
  HallServer hall(store_);
  const auto practice = testing_support::scratchDir("files") / "practice.caza";
  std::string text = testing_support::testRecording("championship.caza");
  text.replace(text.find("# round 1"), 9, "# round 2");
  std::ofstream(practice) << text;
  const std::string championship = recordingFile("championship.caza").string();

  const CazaRun taken = caza("--hall " + address(hall) + " --hall-send '" + championship + "'");
  EXPECT_EQ(taken.exitStatus, 0) << taken.errors;
  EXPECT_NE(taken.output.find("championship.caza: hall of fame: "), std::string::npos)
      << taken.output;
  EXPECT_NE(taken.output.find("points: number 1"), std::string::npos) << taken.output;

  const CazaRun mixed = caza("--hall " + address(hall) + " --hall-send '" + championship + "' '" +
                             practice.string() + "'");
  EXPECT_EQ(mixed.exitStatus, 1);
  EXPECT_NE(mixed.output.find("championship.caza: hall of fame, taken before: "), std::string::npos)
      << mixed.output;
  EXPECT_NE(mixed.output.find("practice.caza: hall of fame: refused: a practice run"),
            std::string::npos)
      << mixed.output;
  EXPECT_EQ(board(hall).size(), 1u);
}

// Nothing is sent but to a hall's own address, over http or https.
TEST_F(HallClient, AnAddressThatIsNoHallsIsRefusedAtTheStart) {
  for (const char* wrong :
       {"ftp://hall.example.org/", "file:///etc/passwd", "hall.example.org", "http://",
        "http://user:secret@hall.example.org/", "'http://hall example.org/'"}) {
    SCOPED_TRACE(wrong);
    const CazaRun run = caza(std::string("--headless --script /dev/null --hall ") + wrong);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.errors.find("no hall's address"), std::string::npos) << run.errors;
    EXPECT_FALSE(std::filesystem::exists(outbox()));
  }
}

}  // namespace
