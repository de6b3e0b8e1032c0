// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: program
// caza-hall as the public would meet it: recordings mutated at random, clients that dribble
// their requests or hold connections idle, more connections than its files allow, and lines
// of a megabyte. Every answer is one the API documents, in one line where refused; nothing
// refused is stored; and the hall serves others meanwhile and after.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "hall/tests/hall_server.h"
#include "tests/run_caza.h"

namespace {

using nlohmann::json;
using testing_support::HallServer;
using testing_support::slurp;
using testing_support::testRecording;

class HallAgainstHostileClients : public testing_support::EachStoreTest {};

// ----- Raw connections, for what no well-behaved client sends.

// A connection to the hall on 127.0.0.1; -1 where it could not be made.
int connectTo(int port) {
  const int sock = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(sock);
    return -1;
  }
  return sock;
}

bool sendAll(int sock, const std::string& bytes) {
  for (size_t at = 0; at < bytes.size();) {
    const ssize_t n = send(sock, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (n <= 0) return false;
    at += static_cast<size_t>(n);
  }
  return true;
}

// What the hall sends on `sock` until it closes it, or `wait` passes without a byte.
std::string answerOn(int sock, std::chrono::milliseconds wait) {
  std::string answer;
  char buffer[4096];
  for (pollfd p{sock, POLLIN, 0}; poll(&p, 1, static_cast<int>(wait.count())) > 0;) {
    const ssize_t n = recv(sock, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    answer.append(buffer, static_cast<size_t>(n));
  }
  return answer;
}

// Whether the hall has closed `sock` (its end read, or the connection reset), what it sent
// before read and put in `answer`.
bool closedByHall(int sock, std::string& answer) {
  char buffer[4096];
  for (pollfd p{sock, POLLIN, 0}; poll(&p, 1, 0) > 0;) {
    const ssize_t n = recv(sock, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n <= 0) return true;
    answer.append(buffer, static_cast<size_t>(n));
  }
  return false;
}

// ----- Recordings mutated.

// The recordings the tests play and the golden scripts: the inputs mutations start from.
std::vector<std::string> seedInputs() {
  std::vector<std::string> inputs;
  for (const char* folder : {"tests/recordings", "tests/golden"}) {
    for (const auto& file :
         std::filesystem::directory_iterator(std::filesystem::path(CAZA_SOURCE_DIR) / folder))
      if (file.path().extension() == ".caza") inputs.push_back(slurp(file.path()));
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

// `text` changed at random in one of the ways a file goes wrong or is made to.
std::string mutated(std::string text, std::mt19937& random) {
  const auto below = [&](size_t n) {
    return n ? std::uniform_int_distribution<size_t>(0, n - 1)(random) : 0;
  };
  const auto lineStart = [&] {
    const size_t at = text.rfind('\n', below(text.size()));
    return at == std::string::npos ? 0 : at + 1;
  };
  const auto lineEnd = [&](size_t start) {
    const size_t end = text.find('\n', start);
    return end == std::string::npos ? text.size() : end + 1;
  };
  switch (below(9)) {
    case 0:  // a bit flipped
      if (!text.empty()) text[below(text.size())] ^= static_cast<char>(1 << below(8));
      break;
    case 1:  // cut short
      text.resize(below(text.size() + 1));
      break;
    case 2: {  // a line twice
      const size_t start = lineStart();
      text.insert(start, text.substr(start, lineEnd(start) - start));
      break;
    }
    case 3: {  // a line dropped
      const size_t start = lineStart();
      text.erase(start, lineEnd(start) - start);
      break;
    }
    case 4: {  // a number made huge, negative or odd
      static const char* numbers[] = {"99999999999999999999999",
                                      "-1",
                                      "18446744073709551616",
                                      "9223372036854775807",
                                      "0",
                                      "1e308",
                                      "0x7fffffff"};
      const size_t digit = text.find_first_of("0123456789", below(text.size()));
      if (digit == std::string::npos) break;
      const size_t end = std::min(text.find_first_not_of("0123456789", digit), text.size());
      text.replace(digit, end - digit, numbers[below(std::size(numbers))]);
      break;
    }
    case 5:  // odd bytes, NULs among them
      for (size_t n = 1 + below(8), at = below(text.size() + 1); n > 0; --n)
        text.insert(at, 1, below(4) == 0 ? '\0' : static_cast<char>(below(256)));
      break;
    case 6: {  // line ends of Windows's, every one or from some line on
      std::string crlf;
      for (size_t at = 0, from = below(text.size() + 1); at < text.size(); ++at)
        crlf += at >= from && text[at] == '\n' ? "\r\n" : std::string(1, text[at]);
      text = crlf;
      break;
    }
    case 7: {  // an overlong line, up to a little over the 1 MB a body may hold
      static const char* starts[] = {"# ", "text ", "at ", "down ", ""};
      const std::string line = starts[below(std::size(starts))] +
                               std::string(1 + below(1100 * 1024), "aZ9 #\xc3"[below(6)]) + "\n";
      text.insert(lineStart(), line);
      break;
    }
    default:  // two of these at once
      return mutated(mutated(std::move(text), random), random);
  }
  return text;
}

// The inputs a run tries: CAZA_HALL_FUZZ_INPUTS for a long run, with CAZA_HALL_FUZZ_SEED.
size_t fromEnvironment(const char* name, size_t otherwise) {
  const char* value = std::getenv(name);
  return value ? std::strtoull(value, nullptr, 10) : otherwise;
}

TEST_P(HallAgainstHostileClients, MutatedRecordingsGetADocumentedAnswerAndOnlyEntriesTakenStay) {
  const std::vector<std::string> seeds = seedInputs();
  ASSERT_GE(seeds.size(), 10u);
  const size_t inputs = fromEnvironment("CAZA_HALL_FUZZ_INPUTS", 48);
  const auto seed = static_cast<unsigned>(fromEnvironment("CAZA_HALL_FUZZ_SEED", 1987));
  HallServer hall(freshStore(), {"--submissions-per-minute", "0"});

  std::mutex mutex;
  std::map<int, size_t> statuses;
  std::set<int64_t> takenIds;
  std::atomic<size_t> next = 0;
  // Four clients at once, so that the workers' queue fills at times (503).
  std::vector<std::thread> clients;
  for (unsigned c = 0; c < 4; ++c) {
    clients.emplace_back([&, c] {
      std::mt19937 random(seed + c);
      for (size_t i; (i = next++) < inputs;) {
        const std::string body = mutated(seeds[i % seeds.size()], random);
        const auto r = hall.submit(body);
        std::lock_guard lock(mutex);
        SCOPED_TRACE("input " + std::to_string(i) + " of seed " + std::to_string(seed));
        ASSERT_TRUE(r) << httplib::to_string(r.error());
        ++statuses[r->status];
        if (r->status == 200 || r->status == 201) {
          const json entries = json::parse(r->body)["entries"];
          EXPECT_FALSE(entries.empty());
          for (const json& e : entries) takenIds.insert(e["id"].get<int64_t>());
          continue;
        }
        EXPECT_TRUE(r->status == 413 || r->status == 422 || r->status == 503)
            << r->status << ": " << r->body;
        EXPECT_EQ(std::count(r->body.begin(), r->body.end(), '\n'), 1) << r->body;
        EXPECT_TRUE(r->body.ends_with("\n")) << r->body;
      }
    });
  }
  for (std::thread& client : clients) client.join();
  for (const auto& [status, count] : statuses)
    std::cout << "status " << status << ": " << count << " inputs\n";

  EXPECT_EQ(hall.client().Get("/healthz")->status, 200);
  std::set<int64_t> onBoard;
  for (int offset = 0;; offset += 100) {
    const auto page = hall.client().Get("/api/v1/board?limit=100&offset=" + std::to_string(offset));
    ASSERT_EQ(page->status, 200);
    const json entries = json::parse(page->body)["entries"];
    for (const json& e : entries) onBoard.insert(e["id"].get<int64_t>());
    if (entries.size() < 100) break;
  }
  EXPECT_EQ(onBoard, takenIds) << "the board holds the entries taken, and nothing refused";
}

// ----- Slow clients.

// More slow connections than the hall has threads: some dribble their headers, some their
// body, a byte a second, and some say nothing. Each is closed after its timeout, and
// meanwhile another client is served.
TEST_P(HallAgainstHostileClients, DribblingAndIdleConnectionsAreClosedWhileOthersAreServed) {
  HallServer hall(freshStore());
  struct Slow {
    const char* what;
    std::string start;  // sent at once
    bool dribbles;      // a byte more every second
  };
  const std::vector<Slow> kinds = {
      {"headers", "GET /healthz HTTP/1.1\r\nHost: x\r\nX-Slow: ", true},
      {"a body",
       "POST /api/v1/entries HTTP/1.1\r\nHost: x\r\nContent-Type: text/plain\r\n"
       "Content-Length: 100000\r\n\r\n# caza recording 1\n",
       true},
      {"nothing", "", false},
  };
  struct Connection {
    const Slow* kind;
    int sock;
    bool closed = false;
    std::string answer;
  };
  std::vector<Connection> slow;
  // The hall of these tests serves with 8 threads (2 workers).
  for (int i = 0; i < 12; ++i) {
    const Slow& kind = kinds[static_cast<size_t>(i) % kinds.size()];
    const int sock = connectTo(hall.port());
    ASSERT_GE(sock, 0);
    ASSERT_TRUE(sendAll(sock, kind.start));
    slow.push_back({&kind, sock, false, {}});
  }
  std::atomic<bool> allClosed = false;
  std::thread dribbler([&] {
    // Long past any timeout of the hall's: a connection still open then is held for ever.
    for (int second = 0; second < 60 && !allClosed; ++second) {
      allClosed = true;
      for (Connection& c : slow) {
        if (!c.closed) c.closed = closedByHall(c.sock, c.answer);
        if (!c.closed && c.kind->dribbles) sendAll(c.sock, "a");
        allClosed = allClosed && c.closed;
      }
      std::this_thread::sleep_for(std::chrono::seconds(1));
    }
  });
  const auto served = hall.client().Get("/api/v1/board");
  dribbler.join();
  ASSERT_TRUE(served) << httplib::to_string(served.error());
  EXPECT_EQ(served->status, 200);
  for (const Connection& c : slow) {
    EXPECT_TRUE(c.closed) << "a connection sending " << c.kind->what << " is still open";
    if (!c.answer.empty()) {
      EXPECT_TRUE(c.answer.starts_with("HTTP/1.1 400 ")) << c.answer;
    }
    close(c.sock);
  }
  EXPECT_EQ(hall.client().Get("/healthz")->status, 200);
}

// ----- More connections than the files the hall may open.

TEST_P(HallAgainstHostileClients, ConnectionsPastWhatItsFilesAllowAreAnswered503) {
  // The hall inherits this limit; this process takes its own back once the hall has started.
  constexpr rlim_t filesAllowed = 128;
  rlimit own{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &own), 0);
  ASSERT_GE(own.rlim_max, 1024u) << "this machine allows too few files for the test";
  rlimit lowered = own;
  lowered.rlim_cur = filesAllowed;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
  HallServer hall(freshStore());
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &own), 0);

  // Idle connections, so that those the hall holds stay held.
  constexpr size_t flood = 3 * filesAllowed;
  std::vector<int> socks;
  for (size_t i = 0; i < flood; ++i) {
    const int sock = connectTo(hall.port());
    ASSERT_GE(sock, 0) << "connection " << i;
    socks.push_back(sock);
  }
  // At least those past the files it may open are answered, each at once rather than left
  // waiting. The hall closes those it holds after its keep-alive timeout, unanswered.
  const size_t turnedAway = flood - filesAllowed;
  std::vector<std::string> answers(flood);
  std::vector<bool> closed(flood);
  size_t busy = 0;
  for (int pass = 0; pass < 300 && busy < turnedAway; ++pass) {
    for (size_t i = 0; i < flood; ++i) {
      if (closed[i] || !closedByHall(socks[i], answers[i])) continue;
      closed[i] = true;
      if (answers[i].empty()) continue;
      ++busy;
      EXPECT_TRUE(answers[i].starts_with("HTTP/1.1 503 ")) << answers[i];
      EXPECT_TRUE(answers[i].ends_with(
          "\r\n\r\nthe hall holds as many connections as it can: try again later\n"))
          << answers[i];
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_GE(busy, turnedAway);
  for (const int sock : socks) close(sock);
  const auto after = hall.client().Get("/healthz");
  ASSERT_TRUE(after) << httplib::to_string(after.error());
  EXPECT_EQ(after->status, 200);
}

// ----- Lines of a megabyte.

TEST_P(HallAgainstHostileClients, AMegabyteLineIsRefusedInOneLine) {
  const std::string header = "# caza recording 1\n# round 1\n";
  const size_t limit = 1024 * 1024;
  struct Case {
    const char* what;
    std::string body;
    int status;
    const char* says;
  };
  const auto filling = [&](const std::string& start, size_t total) {
    return header + start + std::string(total - header.size() - start.size() - 5, 'A') + "\nend\n";
  };
  const std::vector<Case> cases = {
      {"a name typed of a million letters", filling("text ", limit), 422, "line 3: "},
      {"a comment line", filling("# ", limit), 422, "line 3: "},
      {"a name over the limit", filling("text ", limit + 1), 413, "larger than this hall takes"},
      {"a line of NULs", header + std::string(limit - header.size(), '\0'), 422, "line 3: "},
  };
  HallServer hall(freshStore(), {"--submissions-per-minute", "0"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = hall.submit(c.body);
    ASSERT_TRUE(r) << httplib::to_string(r.error());
    EXPECT_EQ(r->status, c.status);
    EXPECT_NE(r->body.find(c.says), std::string::npos) << r->body;
    EXPECT_EQ(std::count(r->body.begin(), r->body.end(), '\n'), 1) << r->body;
  }
  EXPECT_EQ(json::parse(hall.client().Get("/api/v1/board")->body)["entries"].size(), 0u);
}

// A body of no stated length, sent in chunks or until the connection ends, which the library
// would take whole: past the 1 MB it is refused as one stated too large.
TEST_P(HallAgainstHostileClients, BodiesOfNoStatedLengthStopAtTheLimit) {
  struct Case {
    const char* what;
    const char* header;
    bool chunked;
  };
  const std::vector<Case> cases = {{"in chunks", "Transfer-Encoding: chunked\r\n", true},
                                   {"until the end", "", false}};
  HallServer hall(freshStore(), {"--submissions-per-minute", "0"});
  const std::string piece(64 * 1024, '#');
  std::string chunk = "10000\r\n" + piece + "\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int sock = connectTo(hall.port());
    ASSERT_GE(sock, 0);
    sendAll(sock, std::string("POST /api/v1/entries HTTP/1.1\r\nHost: x\r\n") +
                      "Content-Type: text/plain\r\n" + c.header + "\r\n");
    // 2 MB, or as much as the hall reads before it answers and closes.
    for (int i = 0; i < 32 && sendAll(sock, c.chunked ? chunk : piece); ++i) {
    }
    if (c.chunked) sendAll(sock, "0\r\n\r\n");
    const std::string answer = answerOn(sock, std::chrono::milliseconds(10000));
    close(sock);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 413 ")) << answer.substr(0, 200);
    EXPECT_TRUE(answer.ends_with("\r\n\r\nthe recording is larger than this hall takes (1 MB)\n"))
        << answer.substr(0, 200);
  }
  EXPECT_EQ(hall.client().Get("/healthz")->status, 200);
}

// Headers without end, each line within the library's bound: the hall stops reading them
// at 64 KB and answers 400, rather than keeping all of them in memory.
TEST_P(HallAgainstHostileClients, HeadersWithoutEndAreCutShort) {
  HallServer hall(freshStore());
  const int sock = connectTo(hall.port());
  ASSERT_GE(sock, 0);
  sendAll(sock, "GET /healthz HTTP/1.1\r\nHost: x\r\n");
  const std::string line = "X-More: " + std::string(8000, 'a') + "\r\n";
  size_t sent = 0;
  while (sent < 64 * 1024 * 1024 && sendAll(sock, line)) sent += line.size();
  EXPECT_LT(sent, 64u * 1024 * 1024) << "the hall read 64 MB of headers";
  const std::string answer = answerOn(sock, std::chrono::milliseconds(2000));
  if (!answer.empty()) {
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 400 ")) << answer;
  }
  close(sock);
  EXPECT_EQ(hall.client().Get("/healthz")->status, 200);
}

INSTANTIATE_TEST_SUITE_P(EachStore, HallAgainstHostileClients,
                         testing::Values(testing_support::StoreKind::Sqlite,
                                         testing_support::StoreKind::Postgresql),
                         [](const auto& info) {
                           return testing_support::storeKindName(info.param);
                         });

}  // namespace
