// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/http_api.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <optional>
#include <string>

#include "hall/board_page.h"
#include "hall/board_periods.h"
#include "hall/entry_json.h"
#include "hall/guarded_server.h"

namespace hall {
namespace {

// Maps HTTP requests onto the desk and its store. A handler checks its parameters, builds an
// Answer and has send() copy it into the response; the board and entry routes do so inside
// answering(), which catches a store that is unavailable. The handlers hold the desk by reference,
// so it must outlive the server's use of them. Failures that leave no body get their text from the
// error handler.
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
  // 18 digits stay below the largest int64_t, which has 19, so the value cannot overflow.
  if (text.empty() || text.size() > 18) return std::nullopt;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit, so "12a" is caught by the check on
  // `end`; it also accepts a minus sign, hence the check for a negative value.
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

// The period a request names, the board's own where it names none.
std::string periodOf(const httplib::Request& req) {
  // An empty "period=" counts as named and does not fall back to the first period.
  return req.has_param("period") ? req.get_param_value("period")
                                 : std::string(boardPeriods.front().name);
}

// The board's query: a period of boardPeriods, limit 1..100 (20), offset from 0; a one-line
// fault otherwise.
std::optional<std::string> readBoardQuery(const httplib::Request& req, BoardQuery& query) {
  const std::string period = periodOf(req);
  const auto named = std::find_if(boardPeriods.begin(), boardPeriods.end(),
                                  [&period](const BoardPeriod& p) { return p.name == period; });
  if (named == boardPeriods.end()) {
    std::string names;
    for (const BoardPeriod& p : boardPeriods)
      names += (names.empty() ? "" : ", ") + std::string(p.name);
    return "period is one of " + names;
  }
  constexpr int64_t day = 24 * 3600;
  // A period of 0 days starts at the epoch; one of 7 days would start 604800 seconds before now.
  query.since = named->days == 0 ? 0 : secondsNow() - named->days * day;
  // Without a limit the query keeps the one it came with: the HTML board sets 100 before the call,
  // the JSON board leaves BoardQuery's default.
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
    // answer() finishes before send() touches the response, so a throw leaves nothing half written
    // for the 503 to replace.
    send(res, answer());
  } catch (const StoreUnavailable&) {
    send(res, storeUnavailableAnswer());
  }
}

// A route of one entry, its path `before` NUMBER `after`: `answer` given that number.
template <class Answering>
void routeEntry(httplib::Server& server, const std::string& before, const std::string& after,
                Answering answer) {
  // The library matches the pattern against the whole path, so "/api/v1/entries/5/recording" does
  // not fall to the route of the entry alone. A number of 19 digits matches neither.
  server.Get(before + R"((\d{1,18}))" + after,
             [answer](const httplib::Request& req, httplib::Response& res) {
               // The pattern lets through 1 to 18 digits, just what wholeNumber() accepts, so its
               // result can be dereferenced unchecked. Widening one bound means widening the
               // other.
               answering(res, [&] { return answer(*wholeNumber(req.matches[1])); });
             });
}

}  // namespace

void routeApi(httplib::Server& server, SubmissionDesk& desk, const std::string& watchPage) {
  server.Post("/api/v1/entries", [&desk](const httplib::Request& req, httplib::Response& res) {
    send(res, desk.submit(req.body, req.remote_addr, secondsNow()));
  });
  server.Get("/api/v1/board", [&desk](const httplib::Request& req, httplib::Response& res) {
    answering(res, [&] {
      BoardQuery query;
      // A faulty query is answered before the store is asked, so it gets its 400 even while the
      // store is unavailable.
      if (auto fault = readBoardQuery(req, query)) return lineAnswer(400, *fault);
      return Answer{200, "application/json", jsonText(entriesJson(desk.store.board(query)))};
    });
  });
  routeEntry(server, "/api/v1/entries/", "", [&desk](int64_t id) {
    const auto entry = desk.store.entry(id);
    if (!entry) return lineAnswer(404, "no such entry");
    return Answer{200, "application/json", jsonText(entryJson(*entry, true))};
  });
  routeEntry(server, "/api/v1/entries/", "/recording", [&desk](int64_t id) {
    auto recording = desk.store.recordingOf(id);
    if (!recording) return lineAnswer(404, "no such entry");
    return Answer{200, "text/plain; charset=utf-8", std::move(*recording)};
  });
  server.Get("/", [&desk, watchPage](const httplib::Request& req, httplib::Response& res) {
    answering(res, [&] {
      BoardQuery query;
      query.limit = 100;
      if (auto fault = readBoardQuery(req, query)) return lineAnswer(400, *fault);
      // periodOf() gives the same name readBoardQuery() has just accepted, so the page is handed
      // one of boardPeriods.
      return Answer{200, "text/html; charset=utf-8",
                    boardPage(desk.store.board(query), periodOf(req), watchPage)};
    });
  });
  routeEntry(server, "/entries/", "", [&desk, watchPage](int64_t id) {
    const auto entry = desk.store.entry(id);
    if (!entry) return lineAnswer(404, "no such entry");
    return Answer{200, "text/html; charset=utf-8", entryPage(*entry, watchPage)};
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
    // Put right before the tests below, which go by the status. bodyOverItsBound() looks at the
    // stream of the current thread, so it has to be asked here, while the request is still being
    // served.
    if (res.status == 400 && bodyOverItsBound()) res.status = 413;
    // Counted ahead of the return below, so the count does not depend on whether a body was set.
    if (res.status == 413 && req.path == "/api/v1/entries") desk.metrics.refused(Refusal::TooLarge);
    // The routes' own 4xx and 5xx answers pass through here too; their text is already set and
    // must stay.
    if (!res.body.empty()) return;
    // The library takes a form-encoded body of 8 KB at most, whatever the limit.
    const bool form =
        req.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded");
    // The form case is tested first, since the general 413 line would name a limit of 1 MB to a
    // client stopped at 8 KB. A status other than 413 or 404 gets the last line.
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
