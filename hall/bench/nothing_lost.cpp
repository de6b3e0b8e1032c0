// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/bench/nothing_lost.h"

#include <httplib.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace bench {
namespace {

using nlohmann::json;

// Compares what a hall answered with what it holds. reckon gathers the answered entries in a map
// by id, reads each back on its own, then takes the ids of the whole board from storedIds and
// looks for those met twice or never answered. A mismatch becomes a line in the faults and the
// check goes on, but a body that is not JSON throws out of reckon.
constexpr int boardPage = 100;

// The ids on the board of all time, page by page.
std::vector<int64_t> storedIds(httplib::Client& client, std::vector<std::string>& faults) {
  std::vector<int64_t> ids;
  for (size_t offset = 0;; offset += boardPage) {
    const auto page = client.Get("/api/v1/board?limit=" + std::to_string(boardPage) +
                                 "&offset=" + std::to_string(offset));
    if (!page || page->status != 200) {
      // The ids read so far are still returned, so after this fault the count of stored entries
      // covers only the pages before it.
      faults.push_back("the board at offset " + std::to_string(offset) + " was not read");
      return ids;
    }
    const json entries = json::parse(page->body)["entries"];
    for (const json& e : entries) ids.push_back(e["id"]);
    // A page that is not full is the last: 200 entries come as pages of 100, 100 and 0. This
    // relies on the hall filling a page whenever it has the entries.
    if (entries.size() < boardPage) return ids;
  }
}

}  // namespace

Reckoning reckon(const Address& hall, const std::vector<Submission>& submissions) {
  Reckoning r;
  httplib::Client client(hall.host, hall.port);
  client.set_keep_alive(true);
  std::map<int64_t, json> answered;  // by id, each entry a 201 gave
  for (size_t i = 0; i < submissions.size(); ++i) {
    const Submission& s = submissions[i];
    // Sent again after no answer, it may have been stored the first time: 200 then.
    if (s.status != 201 && !(s.status == 200 && s.resent)) {
      r.faults.push_back("recording " + std::to_string(i) + " was answered " +
                         std::to_string(s.status) + ": " + s.body.substr(0, 200));
      continue;
    }
    const json answer = json::parse(s.body);
    for (const json& e : answer["entries"]) {
      // emplace keeps the first entry of an id, so the comparison with the store below uses that
      // one.
      if (!answered.emplace(e["id"].get<int64_t>(), e).second)
        r.faults.push_back("entry " + e["id"].dump() + " was answered twice");
    }
  }
  r.answered = answered.size();
  for (const auto& [id, e] : answered) {
    const auto own = client.Get("/api/v1/entries/" + std::to_string(id));
    if (!own || own->status != 200) {
      r.faults.push_back("entry " + std::to_string(id) + " was answered 201 but is not stored");
      continue;
    }
    const json stored = json::parse(own->body);
    if (stored["score"] != e["score"] || stored["name"] != e["name"] ||
        stored["endedAt"] != e["endedAt"])
      r.faults.push_back("entry " + std::to_string(id) + " is stored otherwise than answered");
  }
  // The load must have ended: pages go by offset, and an entry arriving between two of them could
  // shift the rest.
  const std::vector<int64_t> stored = storedIds(client, r.faults);
  r.stored = stored.size();
  std::set<int64_t> seen;
  for (int64_t id : stored) {
    if (!seen.insert(id).second)
      r.faults.push_back("entry " + std::to_string(id) + " is on the board twice");
    // Entries stored before the load are reported here too, so the store has to start empty.
    if (!answered.contains(id))
      r.faults.push_back("entry " + std::to_string(id) + " is stored but no 201 answered it");
  }
  return r;
}

}  // namespace bench
