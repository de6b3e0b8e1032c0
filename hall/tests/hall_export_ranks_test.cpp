// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: program
// An export counts every rank in one pass over the board rather than one count an entry:
// each line's rank is still the one the entry's own page gives, a hidden entry's too.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "hall/tests/hall_server.h"
#include "hall/tests/load_fixture.h"
#include "tests/run_caza.h"

namespace {

using nlohmann::json;
using testing_support::HallServer;
using testing_support::testRecording;

class Export : public testing_support::EachStoreTest {};

TEST_P(Export, EachLineHasTheRankItsEntrysPageGives) {
  const auto folder = testing_support::scratchDir("export");
  HallServer hall(freshStore());
  // Equal scores (the copies) and lower ones, the best of them hidden.
  std::vector<std::string> recordings =
      testing_support::distinctCopies(testRecording("championship.caza"), 3);
  for (const std::string& failed :
       testing_support::distinctCopies(testRecording("fail_round1.caza"), 2))
    recordings.push_back(failed);
  std::vector<int64_t> ids;
  for (const std::string& r : recordings) {
    const auto answer = hall.submit(r);
    ASSERT_EQ(answer->status, 201) << answer->body;
    ids.push_back(json::parse(answer->body)["entries"][0]["id"]);
  }
  for (const int64_t hidden : {ids[0], ids[3]})
    ASSERT_EQ(
        testing_support::runHall({"hide", std::to_string(hidden), "--db", freshStore()}).exitStatus,
        0);

  const auto exported = testing_support::runHall({"export", folder.string(), "--db", freshStore()});
  ASSERT_EQ(exported.exitStatus, 0) << exported.output;
  std::ifstream lines(folder / "entries.jsonl");
  size_t count = 0;
  for (std::string text; std::getline(lines, text); ++count) {
    const json line = json::parse(text);
    const json page = json::parse(hall.client().Get("/api/v1/entries/" + line["id"].dump())->body);
    EXPECT_EQ(line["rank"], page["rank"]) << text;
    EXPECT_EQ(line["hidden"], page["hidden"]) << text;
  }
  EXPECT_EQ(count, recordings.size());
}

INSTANTIATE_TEST_SUITE_P(EachStore, Export,
                         testing::Values(testing_support::StoreKind::Sqlite,
                                         testing_support::StoreKind::Postgresql),
                         [](const auto& info) {
                           return testing_support::storeKindName(info.param);
                         });

}  // namespace
