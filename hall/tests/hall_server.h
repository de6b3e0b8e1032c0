// SPDX-License-Identifier: GPL-3.0-or-later
// The real caza-hall for a test: started on a free port of 127.0.0.1 with a store of its
// own, stopped with SIGTERM at the end; and the stores the tests run it with.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/run_caza.h"

namespace testing_support {

// The kinds of store every test of the hall runs against.
enum class StoreKind { Sqlite, Postgresql };

// A store of `kind` made fresh for this test, as a --db URL; empty, having said why
// (GTEST_SKIP's message), where this machine or build has no such store.
std::string freshStore(StoreKind kind, std::string& skipped);

// The name of a store kind in a test's name.
std::string storeKindName(StoreKind kind);

// What an EachStoreTest suite is instantiated with: every kind of store, each case named
// after its own.
inline auto everyStoreKind() {
  return ::testing::Values(StoreKind::Sqlite, StoreKind::Postgresql);
}
inline std::string storeKindTestName(const ::testing::TestParamInfo<StoreKind>& info) {
  return storeKindName(info.param);
}

struct HallRun {
  int exitStatus = -1;
  std::string output;  // standard output and standard error together
};
// Runs `caza-hall ARGS...` to its end.
HallRun runHall(const std::vector<std::string>& args);

// Every test of a suite on this runs against each kind of store, a fresh one of its own.
class EachStoreTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    std::string skipped;
    store_ = testing_support::freshStore(GetParam(), skipped);
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    ASSERT_FALSE(store_.empty());
  }
  const std::string& freshStore() const { return store_; }
  // Another store of the same kind, as fresh.
  std::string anotherStore() const {
    std::string skipped;
    return testing_support::freshStore(GetParam(), skipped);
  }

 private:
  std::string store_;
};

// Runs `sql` (statements apart, each ending in ;) on the store of `url`, as an older hall
// or an operator's hand would have left it; whether it did.
bool runSql(const std::string& url, const std::string& sql);

// A recording of tests/recordings.
std::string testRecording(const std::string& name);

// A site of a few files: a page, a script with its precompressed copies, and what must
// never be served: a link out of the folder, a pipe.
struct SiteFixture {
  std::filesystem::path root;
  std::filesystem::path site;
  SiteFixture();
};

class HallServer {
 public:
  // `store`: its --db URL; `extraArgs` are added to `caza-hall serve`, which listens on
  // `listen` (with 2 workers unless they name --workers).
  explicit HallServer(const std::string& store, const std::vector<std::string>& extraArgs = {},
                      const std::string& listen = "127.0.0.1:0");
  ~HallServer();
  HallServer(const HallServer&) = delete;
  HallServer& operator=(const HallServer&) = delete;

  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  // SIGKILL, as a machine that loses its power ends it: nothing is written or closed.
  void killAtOnce();
  httplib::Client client() const;
  // POSTs a recording as the page sends it.
  httplib::Result submit(const std::string& recording) const;

 private:
  pid_t pid_ = -1;
  int output_ = -1;  // kept open: the server may write more
  int port_ = 0;
};

}  // namespace testing_support
