// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/board_page.h"

#include <array>
#include <utility>

namespace hall {
namespace {

constexpr std::array<std::pair<const char*, const char*>, 3> periods{{
    {"all", "All time"},
    {"month", "The last 30 days"},
    {"week", "The last 7 days"},
}};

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
<h1>CAMPEONATO RURAL DE CAZA: hall of fame</h1>
<p>Every score here is the one its recorded game reaches when the hall replays it.</p>
)";

}  // namespace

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

std::string boardPage(const std::vector<StoredEntry>& entries, const std::string& period) {
  std::string page = pageHead;
  page += "<p>";
  for (const auto& [name, title] : periods) {
    if (period == name) {
      page += std::string("<strong>") + title + "</strong> ";
    } else {
      page += std::string("<a href=\"/?period=") + name + "\">" + title + "</a> ";
    }
  }
  page += "</p>\n";
  if (entries.empty()) return page + "<p>No championship yet.</p>\n</body>\n</html>\n";
  page +=
      "<table>\n<tr><th class=\"number\">#</th><th>Name</th><th class=\"number\">Points</th>"
      "<th class=\"number\">Rounds passed</th></tr>\n";
  for (const StoredEntry& e : entries) {
    page += "<tr><td class=\"number\">" + std::to_string(e.rank) + "</td><td>" +
            htmlEscaped(e.judged.name) + "</td><td class=\"number\">" +
            std::to_string(e.judged.score) + "</td><td class=\"number\">" +
            std::to_string(e.judged.roundsPassed) + "</td></tr>\n";
  }
  return page + "</table>\n</body>\n</html>\n";
}

}  // namespace hall
