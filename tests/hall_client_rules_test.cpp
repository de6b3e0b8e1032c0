// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: unit
// The hall client's subtle rules: which addresses are a hall's, what each answer means for
// the game sent, how long a game that could not be sent waits, and what the courier leaves
// in the outbox when the program ends with a send in flight.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/hall_client/hall_answer.h"
#include "host/hall_client/hall_courier.h"
#include "host/hall_client/outbox.h"
#include "host/present/hall_address.h"
#include "host/present/settings.h"
#include "tests/run_caza.h"

namespace {

std::string textOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(HallAddress, OnlyAnHttpOrHttpsAddressWithAHostIsAHalls) {
  for (const char* good : {"http://127.0.0.1:8090/", "https://hall.example.org",
                           "HTTPS://hall.example.org/caza/", "http://[::1]:8090/"}) {
    EXPECT_FALSE(host::hallAddressFault(good)) << good;
  }
  for (const char* bad :
       {"ftp://hall.example.org/", "file:///etc/passwd", "hall.example.org", "http://",
        "https:///path", "http://user:secret@hall.example.org/", "http://hall example.org/",
        "http://hall.example.org/\n", "javascript:alert(1)", ""}) {
    EXPECT_TRUE(host::hallAddressFault(bad)) << bad;
  }
  EXPECT_TRUE(host::hallAddressFault("http://h/" + std::string(2000, 'a')));
}

TEST(HallAddress, EntriesGoUnderTheHallsOwnPath) {
  EXPECT_EQ(host::entriesAddress("http://127.0.0.1:8090/"), "http://127.0.0.1:8090/api/v1/entries");
  EXPECT_EQ(host::entriesAddress("https://example.org/caza//?x=1#top"),
            "https://example.org/caza/api/v1/entries");
  EXPECT_EQ(host::shortHallAddress("https://hall.example.org:8090/caza/", 9), "hall.exa~");
}

// The hall is kept as the settings' text gives it; one that is no hall's is left out, and
// an empty one chooses none.
TEST(HallAddress, TheSettingsTakeAHallsAddressAndNothingElse) {
  host::Settings settings;
  EXPECT_TRUE(host::readSettingsText("hall=https://hall.example.org/\n", settings).empty());
  EXPECT_EQ(settings.hall, "https://hall.example.org/");
  EXPECT_EQ(host::readSettingsText(host::settingsText(settings), settings).size(), 0u);
  EXPECT_EQ(settings.hall, "https://hall.example.org/");
  const auto faults = host::readSettingsText("hall=ftp://x/\n", settings);
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(settings.hall, "https://hall.example.org/");
  EXPECT_TRUE(host::readSettingsText("hall=\n", settings).empty());
  EXPECT_EQ(settings.hall, "");
  EXPECT_FALSE(host::stepSetting(settings, host::Setting::hall, 1)) << "no step moves it";
}

TEST(HallAnswer, EachStatusMeansTakenRefusedOrLater) {
  const std::string entries = R"({"entries":[{"id":7,"score":4985,"name":"CAMPEON","rank":3}]})";
  struct Case {
    host::HallReply reply;
    host::HallVerdict verdict;
    const char* line;
  };
  const Case cases[] = {
      {{201, entries, {}},
       host::HallVerdict::taken,
       "hall of fame: CAMPEON, 4985 points: number 3"},
      {{200, entries, {}},
       host::HallVerdict::taken,
       "hall of fame, taken before: CAMPEON, 4985 points: number 3"},
      {{201, "{\"entries\": 3}", {}}, host::HallVerdict::later, "its answer could not be read"},
      {{201, "<html>", {}}, host::HallVerdict::later, "its answer could not be read"},
      {{422, "a practice run is not ranked\n", {}},
       host::HallVerdict::refused,
       "hall of fame: refused: a practice run is not ranked"},
      {{413, "", {}}, host::HallVerdict::refused, "refused: HTTP 413"},
      {{429, "too many\n", {}}, host::HallVerdict::later, "too many sent"},
      {{503, "busy\n", {}}, host::HallVerdict::later, "the hall is busy"},
      {{404, "not found\n", {}}, host::HallVerdict::later, "HTTP 404: not found"},
      {{0, {}, "Connection refused"}, host::HallVerdict::later, "not sent (Connection refused)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.reply.status) + " " + c.reply.body);
    const host::HallOutcome outcome = host::hallOutcome(c.reply);
    EXPECT_EQ(outcome.verdict, c.verdict);
    EXPECT_NE(outcome.line.find(c.line), std::string::npos) << outcome.line;
  }
  EXPECT_EQ(host::hallOutcome({422, "a practice run\r\nmore", {}}).reason, "a practice run");
}

TEST(HallCourier, AGameThatCouldNotBeSentWaitsLongerAfterEachFailure) {
  using std::chrono::seconds;
  EXPECT_EQ(host::hallRetryWait(1), seconds(30));
  EXPECT_EQ(host::hallRetryWait(2), seconds(60));
  EXPECT_EQ(host::hallRetryWait(4), seconds(240));
  EXPECT_EQ(host::hallRetryWait(7), seconds(1800));
  EXPECT_EQ(host::hallRetryWait(1000), seconds(1800));
}

// A hall that never answers, until the request is given up.
class SilentHall : public host::HallTransport {
 public:
  explicit SilentHall(std::shared_ptr<std::atomic<int>> posts) : posts_(std::move(posts)) {}
  host::HallReply post(const std::string&, const std::string&,
                       const std::atomic<bool>& stop) override {
    ++*posts_;
    while (!stop) std::this_thread::yield();
    return {0, {}, "given up"};
  }

 private:
  std::shared_ptr<std::atomic<int>> posts_;
};

// The program ends with the send in flight: the game stays in the outbox, whole, for the
// next start; and the same game kept twice is one file.
TEST(HallCourier, AGameInFlightWhenTheProgramEndsStaysInTheOutbox) {
  const auto folder = testing_support::scratchDir("outbox");
  const auto posts = std::make_shared<std::atomic<int>>(0);
  {
    host::HallCourier courier("http://127.0.0.1:9/", host::Outbox(folder),
                              std::make_unique<SilentHall>(posts));
    courier.post("# caza recording 1\nend\n");
    courier.post("# caza recording 1\nend\n");
    courier.finish(std::chrono::milliseconds(0));
    EXPECT_TRUE(courier.takeLines().empty()) << "a send cut short has no answer to tell";
  }
  EXPECT_LE(posts->load(), 1) << "the first that must wait stops the round";
  const auto waiting = host::Outbox(folder).waiting();
  ASSERT_EQ(waiting.size(), 1u);
  EXPECT_EQ(textOf(waiting[0]), "# caza recording 1\nend\n");
}

}  // namespace
