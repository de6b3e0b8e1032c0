// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/entry_json.h"

namespace hall {

// Builds the API's JSON at two depths: entriesJson() wraps short entries in a list, while
// entryJson() with withRounds adds the hidden flag and the figures of each round. jsonText() then
// turns either into the text to send.
nlohmann::json entryJson(const StoredEntry& entry, bool withRounds) {
  const JudgedEntry& j = entry.judged;
  nlohmann::json out = {{"id", entry.id},
                        {"score", j.score},
                        {"name", j.name},
                        {"rank", entry.rank},
                        {"roundsPassed", j.roundsPassed},
                        {"endedAt", j.endedAt},
                        {"takenAt", entry.takenAt},
                        {"fastPresses", j.fastPresses}};
  if (!withRounds) return out;
  out["hidden"] = entry.hidden;
  // Made an array outright, so that an entry without rounds gives [] and not null.
  nlohmann::json rounds = nlohmann::json::array();
  for (const RoundFigures& r : j.rounds) {
    rounds.push_back({{"round", r.round},
                      {"shots", r.shots},
                      {"targets", r.targets},
                      {"hits", r.hits},
                      {"overallPercent", r.overallPercent},
                      {"platesPercent", r.platesPercent},
                      {"rabbitsPercent", r.rabbitsPercent},
                      {"ducksPercent", r.ducksPercent},
                      {"passed", r.passed}});
  }
  out["rounds"] = std::move(rounds);
  return out;
}

nlohmann::json entriesJson(const std::vector<StoredEntry>& entries) {
  nlohmann::json list = nlohmann::json::array();
  for (const StoredEntry& e : entries) list.push_back(entryJson(e, false));
  // One pair led by a string: the library reads these braces as an object, not as an array.
  return {{"entries", std::move(list)}};
}

std::string jsonText(const nlohmann::json& json) {
  // The -1 keeps the text on one line; dump()'s default handler would throw on invalid UTF-8.
  return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace hall
