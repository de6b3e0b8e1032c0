// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/http_api.h"

#include <httplib.h>

#include <charconv>
#include <chrono>
#include <optional>
#include <string>

#include "hall/board_page.h"
#include "hall/entry_json.h"
#include "hall/guarded_server.h"

namespace hall {
namespace {

int64_t secondsNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void send(httplib::Response& res, const Answer& answer) {
  res.status = answer.status;
  res.set_content(answer.body, answer.type.c_str());
}

// A whole number of at most 18 digits, nothing else.
std::optional<int64_t> wholeNumber(const std::string& text) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

// The board's query: period all, month (the last 30 days) or week (the last 7), limit
// 1..100 (20), offset from 0; a one-line fault otherwise.
std::optional<std::string> readBoardQuery(const httplib::Request& req, BoardQuery& query) {
  const std::string period = req.has_param("period") ? req.get_param_value("period") : "all";
  constexpr int64_t day = 24 * 3600;
  if (period == "all") {
    query.since = 0;
  } else if (period == "month") {
    query.since = secondsNow() - 30 * day;
  } else if (period == "week") {
    query.since = secondsNow() - 7 * day;
  } else {
    return "period is one of all, month, week";
  }
  if (req.has_param("limit")) {
    const auto limit = wholeNumber(req.get_param_value("limit"));
    if (!limit || *limit < 1 || *limit > 100) return "limit is a whole number from 1 to 100";
    query.limit = static_cast<int>(*limit);
  }
  if (req.has_param("offset")) {
    const auto offset = wholeNumber(req.get_param_value("offset"));
    if (!offset) return "offset is a whole number from 0";
    query.offset = *offset;
  }
  return std::nullopt;
}

// Runs `answer`, turning a store that cannot answer into a 503.
template <class Answering>
void answering(httplib::Response& res, Answering answer) {
  try {
    send(res, answer());
  } catch (const StoreUnavailable&) {
    send(res, lineAnswer(503, "the store is unavailable: try again later"));
  }
}

}  // namespace

void routeApi(httplib::Server& server, SubmissionDesk& desk) {
  server.Post("/api/v1/entries", [&desk](const httplib::Request& req, httplib::Response& res) {
    send(res, desk.submit(req.body, req.remote_addr, secondsNow()));
  });
  server.Get("/api/v1/board", [&desk](const httplib::Request& req, httplib::Response& res) {
    answering(res, [&] {
      BoardQuery query;
      if (auto fault = readBoardQuery(req, query)) return lineAnswer(400, *fault);
      return Answer{200, "application/json", jsonText(entriesJson(desk.store.board(query)))};
    });
  });
  server.Get(R"(/api/v1/entries/(\d{1,18}))",
             [&desk](const httplib::Request& req, httplib::Response& res) {
               answering(res, [&] {
                 const auto entry = desk.store.entry(*wholeNumber(req.matches[1]));
                 if (!entry) return lineAnswer(404, "no such entry");
                 return Answer{200, "application/json", jsonText(entryJson(*entry, true))};
               });
             });
  server.Get(R"(/api/v1/entries/(\d{1,18})/recording)",
             [&desk](const httplib::Request& req, httplib::Response& res) {
               answering(res, [&] {
                 auto recording = desk.store.recordingOf(*wholeNumber(req.matches[1]));
                 if (!recording) return lineAnswer(404, "no such entry");
                 return Answer{200, "text/plain; charset=utf-8", std::move(*recording)};
               });
             });
  server.Get("/", [&desk](const httplib::Request& req, httplib::Response& res) {
    answering(res, [&] {
      BoardQuery query;
      query.limit = 100;
      if (auto fault = readBoardQuery(req, query)) return lineAnswer(400, *fault);
      const std::string period = req.has_param("period") ? req.get_param_value("period") : "all";
      return Answer{200, "text/html; charset=utf-8", boardPage(desk.store.board(query), period)};
    });
  });
  server.Get(R"(/entries/(\d{1,18}))",
             [&desk](const httplib::Request& req, httplib::Response& res) {
               answering(res, [&] {
                 const auto entry = desk.store.entry(*wholeNumber(req.matches[1]));
                 if (!entry) return lineAnswer(404, "no such entry");
                 return Answer{200, "text/html; charset=utf-8", entryPage(*entry)};
               });
             });
  server.Get("/metrics", [&desk](const httplib::Request&, httplib::Response& res) {
    res.set_content(desk.metrics.text(desk.pool.queued()), "text/plain; version=0.0.4");
  });
  server.Get("/healthz", [&desk](const httplib::Request&, httplib::Response& res) {
    send(res, desk.store.reachable() ? lineAnswer(200, "ok")
                                     : lineAnswer(503, "the store is unavailable"));
  });
  // A fault the library answers by itself (413, an unknown path) says so in a line too.
  server.set_error_handler([&desk](const httplib::Request& req, httplib::Response& res) {
    if (res.status == 400 && bodyOverItsBound()) res.status = 413;
    if (res.status == 413 && req.path == "/api/v1/entries") desk.metrics.refused(Refusal::TooLarge);
    if (!res.body.empty()) return;
    // The library takes a form-encoded body of 8 KB at most, whatever the limit.
    const bool form =
        req.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded");
    const char* line = res.status == 413 && form
                           ? "send the recording as text/plain: a form-encoded body is taken "
                             "up to 8 KB"
                       : res.status == 413 ? "the recording is larger than this hall takes (1 MB)"
                       : res.status == 404 ? "no such page"
                                           : "the request cannot be served";
    res.set_content(std::string(line) + "\n", "text/plain; charset=utf-8");
  });
}

}  // namespace hall
