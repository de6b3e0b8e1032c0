// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: program
// A hall under load when something fails under it: killed with SIGKILL mid-load, its
// PostgreSQL stopped and started again, its SQLite disk full. The store never holds half
// an entry, a recording sent again is taken exactly once, and the hall serves again by
// itself once the fault is gone.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "hall/tests/hall_server.h"
#include "hall/tests/load_fixture.h"
#include "hall/tests/postgres_cluster.h"
#include "tests/run_caza.h"

namespace {

using nlohmann::json;
using testing_support::HallServer;
using testing_support::Sent;

const std::vector<std::string> underLoad = {"--workers", "2", "--submissions-per-minute", "0"};

std::vector<std::string> copies(int count) {
  return testing_support::distinctCopies(testing_support::testRecording("fail_round1.caza"), count);
}

// The ids and scores of an answer's entries, without their ranks (which the entries taken
// since may have changed).
std::vector<std::pair<int64_t, int>> entriesOf(const std::string& body) {
  std::vector<std::pair<int64_t, int>> entries;
  const json answer = json::parse(body);
  for (const json& e : answer["entries"]) entries.emplace_back(e["id"], e["score"]);
  return entries;
}

class UnderLoad : public testing_support::EachStoreTest {};

// SIGKILL while eight clients send: no half entry; every recording sent again is taken
// once, those answered before answered 200 as they were, the rest 200 or 201 as their
// transaction came to its end or not.
TEST_P(UnderLoad, AHallKilledMidLoadLeavesNoHalfEntryAndTakesEachRecordingOnce) {
  const std::vector<std::string> recordings = copies(60);
  std::vector<Sent> first;
  {
    HallServer hall(freshStore(), underLoad);
    std::atomic<int> answered = 0;
    std::thread killer([&] {
      while (answered < 10) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      hall.killAtOnce();
    });
    first = testing_support::sendAtOnce(hall.port(), recordings, 8, answered);
    killer.join();
  }
  EXPECT_EQ(testing_support::halfEntries(freshStore()), "");

  HallServer again(freshStore(), underLoad);
  std::atomic<int> answered = 0;
  const std::vector<Sent> resent =
      testing_support::sendAtOnce(again.port(), recordings, 8, answered);
  int unansweredBefore = 0;
  for (size_t i = 0; i < recordings.size(); ++i) {
    SCOPED_TRACE("recording " + std::to_string(i));
    ASSERT_TRUE(resent[i].status == 200 || resent[i].status == 201) << resent[i].body;
    if (first[i].status == 201) {
      EXPECT_EQ(resent[i].status, 200);
      EXPECT_EQ(entriesOf(resent[i].body), entriesOf(first[i].body));
    } else {
      ++unansweredBefore;
    }
  }
  EXPECT_GT(unansweredBefore, 0) << "the hall was killed after every answer";
  EXPECT_EQ(testing_support::countIn(freshStore(), "SELECT COUNT(*) FROM entries"), 60);
  EXPECT_EQ(
      testing_support::countIn(freshStore(), "SELECT COUNT(DISTINCT recording_id) FROM entries"),
      60);
  EXPECT_EQ(testing_support::halfEntries(freshStore()), "");
}

INSTANTIATE_TEST_SUITE_P(EachStore, UnderLoad,
                         testing::Values(testing_support::StoreKind::Sqlite,
                                         testing_support::StoreKind::Postgresql),
                         [](const auto& info) {
                           return testing_support::storeKindName(info.param);
                         });

// Sends `recording` until it is answered other than 503, at most for a minute; every status
// it got is counted in `seen`.
Sent sendUntilServed(int port, const std::string& recording, std::map<int, int>& seen) {
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(60, 0);
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  for (;;) {
    const auto r = client.Post("/api/v1/entries", recording, "text/plain");
    ++seen[r ? r->status : 0];
    if ((r && r->status != 503) || std::chrono::steady_clock::now() > until)
      return r ? Sent{r->status, r->body} : Sent{};
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// PostgreSQL stopped and started while eight clients send: 503 while it is down, the
// same hall serving again once it is up, every recording taken once and nothing answered
// 500.
TEST(UnderLoadOnPostgresql, TheDatabaseStoppedAndStartedGives503sThenServiceAgain) {
  std::string skipped;
  const std::string store =
      testing_support::freshStore(testing_support::StoreKind::Postgresql, skipped);
  if (!skipped.empty()) GTEST_SKIP() << skipped;
  ASSERT_FALSE(store.empty());
  testing_support::PostgresCluster& cluster = *testing_support::PostgresCluster::shared();
  HallServer hall(store, underLoad);
  const std::vector<std::string> recordings = copies(80);
  std::atomic<size_t> next = 0;
  std::atomic<int> answered = 0;
  std::vector<std::map<int, int>> seen(8);
  std::vector<Sent> last(recordings.size());
  std::vector<std::thread> clients;
  for (auto& statuses : seen) {
    clients.emplace_back([&] {
      for (size_t at; (at = next++) < recordings.size(); ++answered)
        last[at] = sendUntilServed(hall.port(), recordings[at], statuses);
    });
  }
  while (answered < 20) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  cluster.stop();
  // While it is down: a submission, the board and the health check say so.
  const std::string another = copies(81).back();
  EXPECT_EQ(hall.submit(another)->status, 503);
  EXPECT_EQ(hall.client().Get("/api/v1/board")->status, 503);
  EXPECT_EQ(hall.client().Get("/healthz")->status, 503);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(cluster.start());
  for (std::thread& c : clients) c.join();

  std::map<int, int> statuses;
  for (const auto& client : seen) {
    for (const auto& [status, count] : client) statuses[status] += count;
  }
  EXPECT_GT(statuses[503], 0);
  for (const auto& [status, count] : statuses)
    EXPECT_TRUE(status == 200 || status == 201 || status == 503) << count << " answered " << status;
  for (const Sent& s : last) EXPECT_TRUE(s.status == 200 || s.status == 201) << s.body;
  EXPECT_EQ(hall.submit(another)->status, 201);
  EXPECT_EQ(testing_support::countIn(store, "SELECT COUNT(*) FROM entries"), 81);
  EXPECT_EQ(testing_support::countIn(store, "SELECT COUNT(DISTINCT recording_id) FROM entries"),
            81);
  EXPECT_EQ(testing_support::halfEntries(store), "");
}

// A file system of a few hundred KB of its own, mounted for the test and unmounted after.
class SmallDisk {
 public:
  SmallDisk() : folder_(testing_support::scratchDir("disk")) {
    mounted_ = geteuid() == 0 && mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=512k") == 0;
  }
  ~SmallDisk() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return mounted_; }
  const std::filesystem::path& folder() const { return folder_; }
  // Fills what space is left with one file, until the disk says it is full.
  void fill() const {
    std::ofstream filler(folder_ / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), block.size()) && filler.flush()) {
    }
  }
  void makeRoom() const { std::filesystem::remove(folder_ / "filler"); }

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
};

// SQLite on a disk that fills: 503 (never 500, never a crash) while it is full, reads
// still served, the store intact, and submissions taken again once there is room.
TEST(UnderLoadOnSqlite, AFullDiskGives503AndTheStoreStaysIntact) {
  const SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "a small tmpfs is mounted only where the tests run as root";
  const std::string store = "sqlite:" + (disk.folder() / "hall.sqlite").string();
  const std::vector<std::string> recordings = copies(200);
  HallServer hall(store, underLoad);
  std::vector<int64_t> taken;
  auto takeOne = [&](const std::string& recording) {
    const auto r = hall.submit(recording);
    EXPECT_TRUE(r) << "the hall did not answer";
    if (r && r->status == 201) taken.push_back(entriesOf(r->body).front().first);
    return r ? r->status : 0;
  };
  size_t next = 0;
  for (; next < 5; ++next) ASSERT_EQ(takeOne(recordings[next]), 201);

  disk.fill();
  // The journal may have room of its own left: the disk tells once it is used.
  int status = 201;
  for (; next < recordings.size() && status == 201; ++next) status = takeOne(recordings[next]);
  EXPECT_EQ(status, 503) << "a full disk, " << next << " recordings sent";
  EXPECT_EQ(takeOne(recordings[next++]), 503);
  EXPECT_EQ(hall.client().Get("/api/v1/board?limit=100")->status, 200);
  for (int64_t id : taken)
    EXPECT_EQ(hall.client().Get("/api/v1/entries/" + std::to_string(id))->status, 200) << id;

  disk.makeRoom();
  EXPECT_EQ(takeOne(recordings[next++]), 201);
  EXPECT_EQ(testing_support::halfEntries(store), "");
  EXPECT_EQ(testing_support::countIn(store, "SELECT COUNT(*) FROM entries"),
            static_cast<int64_t>(taken.size()));
}

// Past the limit of its files' size (RLIMIT_FSIZE), where SQLite's write fails with EFBIG
// (an I/O error to SQLite, not the SQLITE_FULL of a full disk): 503, never the end of the
// hall, and service again once the limit is raised.
TEST(UnderLoadOnSqlite, AFileSizeLimitGives503NotTheHallsEnd) {
  const std::string store =
      "sqlite:" + (testing_support::scratchDir("limit") / "hall.sqlite").string();
  rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  rlimit limited = before;
  limited.rlim_cur = 256 * 1024;
  setrlimit(RLIMIT_FSIZE, &limited);  // the hall started now keeps it
  HallServer hall(store, underLoad);
  setrlimit(RLIMIT_FSIZE, &before);

  const std::vector<std::string> recordings = copies(100);
  size_t next = 0;
  int status = 201;
  for (; next < recordings.size() && status == 201; ++next) {
    const auto r = hall.submit(recordings[next]);
    ASSERT_TRUE(r) << "the hall ended at recording " << next;
    status = r->status;
  }
  EXPECT_EQ(status, 503) << next << " recordings sent";
  const size_t taken = next - 1;
  EXPECT_EQ(hall.client().Get("/healthz")->status, 200);

  ASSERT_EQ(prlimit(hall.pid(), RLIMIT_FSIZE, &before, nullptr), 0);
  EXPECT_EQ(hall.submit(recordings[next])->status, 201);
  EXPECT_EQ(testing_support::halfEntries(store), "");
  EXPECT_EQ(testing_support::countIn(store, "SELECT COUNT(*) FROM entries"),
            static_cast<int64_t>(taken + 1));
}

}  // namespace
