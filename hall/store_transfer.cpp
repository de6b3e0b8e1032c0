// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/store_transfer.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "hall/entry_json.h"
#include "hall/sha256.h"

namespace hall {
namespace {

constexpr int recordingsAtOnce = 100;

std::filesystem::path recordingFile(const std::filesystem::path& folder, const std::string& sha) {
  return folder / "recordings" / (sha + ".caza");
}

// A SHA-256 as the store writes it: 64 small hexadecimal digits, nothing that leads
// anywhere as a file name.
bool isSha256(const std::string& text) {
  return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return bytes.str();
}

// What the export says of one recording: when it was taken, and its entries in order.
struct Exported {
  int64_t takenAt = 0;
  std::vector<nlohmann::json> entries;
};

// Each entry's rank on the board of all time, by id, counted in one pass over the board's
// order: a shown entry's place among the shown ones, a hidden one's the place it would
// have (one after the shown entries ahead of it).
std::vector<std::pair<int64_t, int64_t>> everyRank(Store& store) {
  std::vector<std::pair<int64_t, int64_t>> ranks;
  int64_t shownAhead = 0;
  for (const auto& [id, hidden] : store.everyEntryBestFirst()) {
    ranks.emplace_back(id, shownAhead + 1);
    if (!hidden) ++shownAhead;
  }
  std::sort(ranks.begin(), ranks.end());
  return ranks;
}

int64_t rankOf(const std::vector<std::pair<int64_t, int64_t>>& ranks, int64_t id) {
  const auto at = std::lower_bound(ranks.begin(), ranks.end(), std::pair<int64_t, int64_t>{id, 0});
  // An entry taken after the ranks were counted: after every one of them.
  return at != ranks.end() && at->first == id ? at->second : static_cast<int64_t>(ranks.size()) + 1;
}

}  // namespace

int64_t exportStore(Store& store, const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder / "recordings");
  const std::vector<std::pair<int64_t, int64_t>> ranks = everyRank(store);
  // Whole or not at all: an entries.jsonl is never one cut short. Its lines go to the
  // file as they are made, never all held at once.
  const auto partial = folder / "entries.jsonl.partial";
  std::ofstream lines(partial, std::ios::binary | std::ios::trunc);
  int64_t count = 0;
  for (int64_t after = 0;;) {
    const std::vector<StoredRecording> page = store.recordingsAfter(after, recordingsAtOnce);
    if (page.empty()) break;
    for (const StoredRecording& r : page) {
      writeFile(recordingFile(folder, r.sha256), r.body);
      for (StoredEntry e : r.entries) {
        e.rank = rankOf(ranks, e.id);
        nlohmann::json line = entryJson(e, true);
        line["sha256"] = r.sha256;
        lines << jsonText(line);
        ++count;
      }
      after = r.id;
    }
  }
  if (!lines.flush()) throw std::runtime_error("cannot write " + partial.string());
  lines.close();
  std::filesystem::rename(partial, folder / "entries.jsonl");
  return count;
}

bool importStore(Store& store, const std::filesystem::path& folder,
                 const std::filesystem::path& dataDirectory, const ReplayLimits& limits,
                 std::ostream& log) {
  std::ifstream in(folder / "entries.jsonl");
  if (!in) throw std::runtime_error("cannot read " + (folder / "entries.jsonl").string());
  std::vector<std::string> order;
  std::map<std::string, Exported> recordings;
  int lineNumber = 0;
  bool asExported = true;
  for (std::string text; std::getline(in, text);) {
    ++lineNumber;
    const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
    if (!line.is_object() || !line.contains("sha256") || !line["sha256"].is_string() ||
        !isSha256(line["sha256"].get<std::string>())) {
      log << "entries.jsonl line " << lineNumber << ": not an entry of an export\n";
      asExported = false;
      continue;
    }
    const std::string sha = line["sha256"];
    auto [at, isNew] = recordings.try_emplace(sha);
    if (isNew) {
      order.push_back(sha);
      at->second.takenAt = line.value("takenAt", int64_t{0});
    }
    at->second.entries.push_back(line);
  }
  for (const std::string& sha : order) {
    const Exported& exported = recordings[sha];
    const std::string name = "recordings/" + sha + ".caza";
    const std::string body = readFile(recordingFile(folder, sha));
    if (sha256Hex(body) != sha) {
      log << name << ": its bytes are not the recording the export names\n";
      asExported = false;
      continue;
    }
    const Verdict verdict = judgeRecording(body, dataDirectory, limits);
    if (verdict.refusal) {
      log << name << ": " << *verdict.refusal << "\n";
      asExported = false;
      continue;
    }
    const Taken taken = store.take(sha, body, verdict.entries,
                                   exported.takenAt > 0 ? exported.takenAt : std::time(nullptr));
    // An export lists each entry under the recording that brought it: a championship an
    // earlier recording of the session brought is that one's. An export of a hall before
    // championships were named lists every entry of a recording, such a one among them.
    const std::vector<StoredEntry>& replayed =
        exported.entries.size() == taken.entries.size() ? taken.entries : taken.brought;
    for (size_t i = 0; i < replayed.size(); ++i) {
      const StoredEntry& e = replayed[i];
      const nlohmann::json* was = i < exported.entries.size() ? &exported.entries[i] : nullptr;
      if (!was || was->value("score", -1) != e.judged.score ||
          was->value("name", std::string()) != e.judged.name) {
        log << name << ": entry " << i + 1 << " replays as " << e.judged.score << " points ("
            << e.judged.name << "), not as the export says\n";
        asExported = false;
      }
      if (was && was->value("hidden", false)) store.setHidden(e.id, true);
    }
    if (replayed.size() != exported.entries.size()) {
      log << name << ": " << replayed.size() << " entries replayed, " << exported.entries.size()
          << " exported\n";
      asExported = false;
    }
  }
  return asExported;
}

}  // namespace hall
