// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: program
// Two halls on one PostgreSQL database, taking submissions at once and each sent the same
// recordings: every recording is stored once, with one entry, answered 201 by one hall and
// 200 with the same entries by the other.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "hall/tests/hall_server.h"
#include "hall/tests/load_fixture.h"

namespace {

using nlohmann::json;
using testing_support::HallServer;

std::vector<int64_t> idsOf(const std::string& body) {
  std::vector<int64_t> ids;
  const json answer = json::parse(body);
  for (const json& e : answer["entries"]) ids.push_back(e["id"]);
  return ids;
}

TEST(TwoHallsOnOneDatabase, TheSameRecordingsSentToBothAreStoredOnce) {
  std::string skipped;
  const std::string store =
      testing_support::freshStore(testing_support::StoreKind::Postgresql, skipped);
  if (!skipped.empty()) GTEST_SKIP() << skipped;
  ASSERT_FALSE(store.empty());
  const std::vector<std::string> load = {"--workers", "2", "--submissions-per-minute", "0"};
  HallServer one(store, load);
  HallServer other(store, load);
  const std::vector<std::string> recordings =
      testing_support::distinctCopies(testing_support::testRecording("fail_round1.caza"), 60);

  std::atomic<int> answered = 0;
  std::vector<testing_support::Sent> byOne, byOther;
  std::thread toOther(
      [&] { byOther = testing_support::sendAtOnce(other.port(), recordings, 6, answered); });
  byOne = testing_support::sendAtOnce(one.port(), recordings, 6, answered);
  toOther.join();

  for (size_t i = 0; i < recordings.size(); ++i) {
    SCOPED_TRACE("recording " + std::to_string(i));
    const std::multiset<int> statuses = {byOne[i].status, byOther[i].status};
    EXPECT_EQ(statuses, (std::multiset<int>{200, 201})) << byOne[i].body << byOther[i].body;
    EXPECT_EQ(idsOf(byOne[i].body), idsOf(byOther[i].body));
  }
  EXPECT_EQ(testing_support::countIn(store, "SELECT COUNT(*) FROM recordings"), 60);
  EXPECT_EQ(testing_support::countIn(store, "SELECT COUNT(*) FROM entries"), 60);
  EXPECT_EQ(testing_support::countIn(store, "SELECT COUNT(DISTINCT recording_id) FROM entries"),
            60);
  EXPECT_EQ(testing_support::halfEntries(store), "");
}

}  // namespace
