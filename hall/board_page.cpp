// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/board_page.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "hall/board_periods.h"
#include "hall/hand_speed.h"

namespace hall {
namespace {

// Builds the hall's two pages, the board and a single entry, as strings of HTML. Both start with
// this head and provenNote and close with pageEnd, and both use fastNote and watchLink, which give
// an empty string where there is nothing to show. Players' names pass through htmlEscaped; the
// rest is numbers and fixed text, but for the address of the game's page, which watchLink escapes.
// Nothing is kept between calls.
constexpr const char* pageHead = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>CAMPEONATO RURAL DE CAZA: hall of fame</title>
<style>
body { font-family: monospace; background: #000; color: #5ff; margin: 1em auto; max-width: 40em; padding: 0 0.5em; }
h1 { font-size: 1.2em; color: #f5f; }
a { color: #fff; }
table { border-collapse: collapse; width: 100%; }
th, td { padding: 0.2em 0.5em; text-align: left; }
td.number, th.number { text-align: right; }
</style>
</head>
<body>
<h1><a href="/">CAMPEONATO RURAL DE CAZA: hall of fame</a></h1>
)";

constexpr const char* pageEnd = "</body>\n</html>\n";

// What a replay proves, and what it cannot.
std::string provenNote() {
  // The two numbers come from the constants of hand_speed.h, and fastNote tests the same
  // threshold, so the sentence and the marks on the entries change together.
  return "<p>Every score here is the one its recorded game reaches when the hall replays it. "
         "A replay proves the game was played as recorded, not who played it: an entry may "
         "still be a program's. Where a key is pressed again less than " +
         std::to_string(handGapMilliseconds) + " ms after its last press " +
         std::to_string(fastPressesFlagged) +
         " times or more in a recording, faster than a hand taps, its entries say so.</p>\n";
}

// A count equal to the threshold is marked already; one below it gives an empty string, which
// callers append without a test.
std::string fastNote(const StoredEntry& e) {
  if (e.judged.fastPresses < fastPressesFlagged) return "";
  return " <small>(" + std::to_string(e.judged.fastPresses) +
         " presses faster than a hand)</small>";
}

}  // namespace

// Works in one pass over the input, so the & of a reference it has just written is not escaped
// again: "<" becomes "&lt;" and never "&amp;lt;". Other bytes are copied as they are, which leaves
// UTF-8 names whole.
std::string htmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      // Both quotes are replaced because the result also stands inside attribute values, as in
      // watchLink, where a bare one would end the value.
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The link that replays entry `id` in the game's page at `watchPage`, "" without one.
std::string watchLink(const std::string& watchPage, int64_t id, const char* text) {
  // For `watchPage` "/play/" and id 7 the link leads to /play/?watch=7. `text` goes in unescaped,
  // so callers must pass fixed text or HTML.
  if (watchPage.empty()) return "";
  return "<a class=\"watch\" href=\"" + htmlEscaped(watchPage) + "?watch=" + std::to_string(id) +
         "\">" + text + "</a>";
}

// Shows the entries in the order given, with the rank each one carries: it neither sorts nor
// filters them by `period`, which only decides the period to highlight.
std::string boardPage(const std::vector<StoredEntry>& entries, const std::string& period,
                      const std::string& watchPage) {
  std::string page = pageHead + provenNote();
  page += "<p>";
  for (const BoardPeriod& p : boardPeriods) {
    // The period shown is plain bold text and the others are links. A name that is not in
    // boardPeriods leaves all of them links.
    if (period == p.name) {
      page += std::string("<strong>") + p.title + "</strong> ";
    } else {
      page += "<a href=\"/?period=" + std::string(p.name) + "\">" + p.title + "</a> ";
    }
  }
  page += "</p>\n";
  // Returns after the links of the periods are written, so a visitor to an empty week can still go
  // to another period.
  if (entries.empty()) return page + "<p>No championship yet.</p>\n" + pageEnd;
  // The heading of the Replay column and its cell in each row hang on the same test of
  // `watchPage`; changing one alone would put the columns out of step.
  page +=
      "<table>\n<tr><th class=\"number\">#</th><th>Name</th><th class=\"number\">Points</th>"
      "<th class=\"number\">Rounds passed</th>" +
      std::string(watchPage.empty() ? "" : "<th>Replay</th>") + "</tr>\n";
  for (const StoredEntry& e : entries) {
    const std::string id = std::to_string(e.id);
    page += "<tr><td class=\"number\">" + std::to_string(e.rank) + "</td><td><a href=\"/entries/" +
            id + "\">" + htmlEscaped(e.judged.name) + "</a>" + fastNote(e) +
            "</td><td class=\"number\">" + std::to_string(e.judged.score) +
            "</td><td class=\"number\">" + std::to_string(e.judged.roundsPassed) + "</td>" +
            (watchPage.empty() ? "" : "<td>" + watchLink(watchPage, e.id, "Watch") + "</td>") +
            "</tr>\n";
  }
  return page + "</table>\n" + pageEnd;
}

std::string entryPage(const StoredEntry& e, const std::string& watchPage) {
  std::string page = pageHead + provenNote();
  page += "<h2>" + htmlEscaped(e.judged.name) + ": " + std::to_string(e.judged.score) +
          " points</h2>\n";
  if (e.hidden)
    page += "<p><strong>This entry was hidden from the board by its keepers.</strong></p>\n";
  // The recording is linked even without a game page, since its address is under the hall's own
  // API; only the watch link needs `watchPage`.
  page += "<p>Rank " + std::to_string(e.rank) + ", " + std::to_string(e.judged.roundsPassed) +
          " rounds passed." + fastNote(e) + " <a href=\"/api/v1/entries/" + std::to_string(e.id) +
          "/recording\">The recording</a>" +
          (watchPage.empty() ? "" : " " + watchLink(watchPage, e.id, "Watch it in the game")) +
          "</p>\n";
  page +=
      "<table>\n<tr><th>Round</th><th class=\"number\">Shots</th><th class=\"number\">"
      "Targets</th><th class=\"number\">Hits</th><th class=\"number\">%</th><th>Passed</th>"
      "</tr>\n";
  // The rounds come in the order they were stored, and an entry without any leaves the table with
  // its heading alone.
  for (const RoundFigures& r : e.judged.rounds) {
    page += "<tr><td>" + std::to_string(r.round) + "</td><td class=\"number\">" +
            std::to_string(r.shots) + "</td><td class=\"number\">" + std::to_string(r.targets) +
            "</td><td class=\"number\">" + std::to_string(r.hits) + "</td><td class=\"number\">" +
            std::to_string(r.overallPercent) + "</td><td>" + (r.passed ? "yes" : "no") +
            "</td></tr>\n";
  }
  return page + "</table>\n" + pageEnd;
}

}  // namespace hall
