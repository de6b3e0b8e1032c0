// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: program
// Two halls on one PostgreSQL database, taking submissions at once and each sent the same
// recordings: every recording is stored once, with one entry, answered 201 by one hall and
// 200 with the same entries by the other. A session's two recordings sent one to each hall
// at once give each of its championships one entry.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <thread>

#include "hall/tests/hall_server.h"
#include "hall/tests/load_fixture.h"
#include "hall/tests/session_championships.h"

namespace {

using nlohmann::json;
using testing_support::HallServer;

std::vector<int64_t> idsOf(const std::string& body) {
  std::vector<int64_t> ids;
  const json answer = json::parse(body);
  for (const json& e : answer["entries"]) ids.push_back(e["id"]);
  return ids;
}

// Two halls on a fresh PostgreSQL database of their own.
class TwoHallsOnOneDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string skipped;
    store_ = testing_support::freshStore(testing_support::StoreKind::Postgresql, skipped);
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    ASSERT_FALSE(store_.empty());
    const std::vector<std::string> load = {"--workers", "2", "--submissions-per-minute", "0"};
    one_.emplace(store_, load);
    other_.emplace(store_, load);
  }

  // Sends `toOne` to one hall and `toOther` to the other at once, each from `clients`
  // clients; the answers in the order of the recordings.
  std::pair<std::vector<testing_support::Sent>, std::vector<testing_support::Sent>> sendAtOnce(
      const std::vector<std::string>& toOne, const std::vector<std::string>& toOther, int clients) {
    std::atomic<int> answered = 0;
    std::vector<testing_support::Sent> byOne, byOther;
    std::thread sending(
        [&] { byOther = testing_support::sendAtOnce(other_->port(), toOther, clients, answered); });
    byOne = testing_support::sendAtOnce(one_->port(), toOne, clients, answered);
    sending.join();
    return {byOne, byOther};
  }

  std::string store_;
  std::optional<HallServer> one_, other_;
};

TEST_F(TwoHallsOnOneDatabase, TheSameRecordingsSentToBothAreStoredOnce) {
  const std::vector<std::string> recordings =
      testing_support::distinctCopies(testing_support::testRecording("fail_round1.caza"), 60);
  const auto [byOne, byOther] = sendAtOnce(recordings, recordings, 6);

  for (size_t i = 0; i < recordings.size(); ++i) {
    SCOPED_TRACE("recording " + std::to_string(i));
    const std::multiset<int> statuses = {byOne[i].status, byOther[i].status};
    EXPECT_EQ(statuses, (std::multiset<int>{200, 201})) << byOne[i].body << byOther[i].body;
    EXPECT_EQ(idsOf(byOne[i].body), idsOf(byOther[i].body));
  }
  EXPECT_EQ(testing_support::countIn(store_, "SELECT COUNT(*) FROM recordings"), 60);
  EXPECT_EQ(testing_support::countIn(store_, "SELECT COUNT(*) FROM entries"), 60);
  EXPECT_EQ(testing_support::countIn(store_, "SELECT COUNT(DISTINCT recording_id) FROM entries"),
            60);
  EXPECT_EQ(testing_support::halfEntries(store_), "");
}

// Copies of a session's two recordings, alike in the keys each copy adds: twenty sessions,
// each sent after its first championship to one hall and after its second to the other.
TEST_F(TwoHallsOnOneDatabase, ASessionsTwoRecordingsSentToEachAtOnceGiveEachChampionshipOnce) {
  const testing_support::SessionRecordings session =
      testing_support::twoChampionshipsInOneSession();
  ASSERT_FALSE(session.both.empty());
  const int sessions = 20;
  const auto [byOne, byOther] =
      sendAtOnce(testing_support::distinctCopies(session.first, sessions),
                 testing_support::distinctCopies(session.both, sessions), 4);

  for (int i = 0; i < sessions; ++i) {
    SCOPED_TRACE("session " + std::to_string(i));
    EXPECT_EQ(byOther[i].status, 201) << byOther[i].body;
    EXPECT_TRUE(byOne[i].status == 201 || byOne[i].status == 200) << byOne[i].body;
    const std::vector<int64_t> both = idsOf(byOther[i].body);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(idsOf(byOne[i].body), std::vector<int64_t>{both[0]});
  }
  EXPECT_EQ(testing_support::countIn(store_, "SELECT COUNT(*) FROM entries"), 2 * sessions);
  EXPECT_EQ(testing_support::countIn(store_, "SELECT COUNT(DISTINCT championship) FROM entries"),
            2 * sessions);
  EXPECT_EQ(testing_support::halfEntries(store_), "");
}

}  // namespace
