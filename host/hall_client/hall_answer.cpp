// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/hall_client/hall_answer.h"

#include <nlohmann/json.hpp>

#include "host/machine/messages.h"
#include "host/machine/printable_excerpt.h"

namespace host {
namespace {

// The hall's one line, without its end.
std::string firstLine(const std::string& body) {
  return printableExcerpt(std::string_view(body).substr(0, body.find_first_of("\r\n")));
}

// Each championship of the recording by its name, score and rank: the board's answer
// `{"entries": [{"name", "score", "rank", ...}]}`; empty where it says none.
std::string entriesLine(const std::string& body) {
  const nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
  if (!answer.is_object() || !answer.contains("entries") || !answer["entries"].is_array()) {
    return {};
  }
  std::string line;
  for (const nlohmann::json& entry : answer["entries"]) {
    if (!entry.is_object()) return {};
    const auto name = entry.value("name", std::string());
    const auto score = entry.value("score", int64_t{0});
    const auto rank = entry.value("rank", int64_t{0});
    if (!line.empty()) line += "; ";
    line += formatMessage(tr("%s, %s points: number %s"), printableExcerpt(name).c_str(),
                          std::to_string(score).c_str(), std::to_string(rank).c_str());
  }
  return line;
}

HallOutcome later(const std::string& why) {
  return {HallVerdict::later,
          formatMessage(tr("hall of fame: not sent (%s); it is sent again later"), why.c_str()),
          {}};
}

}  // namespace

HallOutcome hallOutcome(const HallReply& reply) {
  if (reply.status == 0) return later(reply.fault);
  if (reply.status == 200 || reply.status == 201) {
    const std::string entries = entriesLine(reply.body);
    if (entries.empty()) return later(tr("its answer could not be read"));
    const char* how =
        reply.status == 201 ? tr("hall of fame: %s") : tr("hall of fame, taken before: %s");
    return {HallVerdict::taken, formatMessage(how, entries.c_str()), {}};
  }
  // The recording itself is what the hall will never take: sent again, it would be again.
  if (reply.status == 422 || reply.status == 413) {
    std::string reason = firstLine(reply.body);
    if (reason.empty()) reason = "HTTP " + std::to_string(reply.status);
    return {HallVerdict::refused, formatMessage(tr("hall of fame: refused: %s"), reason.c_str()),
            reason};
  }
  if (reply.status == 429) return later(tr("too many sent: the hall asks to wait"));
  if (reply.status == 503) return later(tr("the hall is busy"));
  const std::string said = firstLine(reply.body);
  return later("HTTP " + std::to_string(reply.status) + (said.empty() ? "" : ": " + said));
}

}  // namespace host
