// SPDX-License-Identifier: GPL-3.0-or-later
// The real caza-hall for a test: started on a free port of 127.0.0.1 with a store of its
// own, stopped with SIGTERM at the end.
#pragma once

#include <httplib.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

class HallServer {
 public:
  // `store`: the SQLite file; `extraArgs` are added to `caza-hall serve`.
  explicit HallServer(const std::filesystem::path& store,
                      const std::vector<std::string>& extraArgs = {});
  ~HallServer();
  HallServer(const HallServer&) = delete;
  HallServer& operator=(const HallServer&) = delete;

  int port() const { return port_; }
  httplib::Client client() const;
  // POSTs a recording as the page sends it.
  httplib::Result submit(const std::string& recording) const;

 private:
  pid_t pid_ = -1;
  int output_ = -1;  // kept open: the server may write more
  int port_ = 0;
};

}  // namespace testing_support
