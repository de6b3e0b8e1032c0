// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/schema_steps.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace hall {
namespace {

// A step once shipped never changes. {key}, {bigint}, {bytes} and {boolean} stand for the
// store's words (SqlTypes).
constexpr std::array<std::string_view, schemaVersion> steps{{
    R"(CREATE TABLE recordings (
         id {key},
         sha256 TEXT NOT NULL UNIQUE,
         body {bytes} NOT NULL,
         taken_at {bigint} NOT NULL);
       CREATE TABLE entries (
         id {key},
         recording_id {bigint} NOT NULL REFERENCES recordings (id),
         score INTEGER NOT NULL,
         name TEXT NOT NULL,
         rounds_passed INTEGER NOT NULL,
         ended_at {bigint} NOT NULL,
         taken_at {bigint} NOT NULL);
       CREATE INDEX entries_by_score ON entries (score DESC, id);
       CREATE INDEX entries_by_time ON entries (taken_at);
       CREATE INDEX entries_of_recording ON entries (recording_id);
       CREATE TABLE rounds (
         entry_id {bigint} NOT NULL REFERENCES entries (id),
         round INTEGER NOT NULL,
         shots INTEGER NOT NULL,
         targets INTEGER NOT NULL,
         hits INTEGER NOT NULL,
         overall_percent INTEGER NOT NULL,
         plates_percent INTEGER NOT NULL,
         rabbits_percent INTEGER NOT NULL,
         ducks_percent INTEGER NOT NULL,
         passed {boolean} NOT NULL,
         PRIMARY KEY (entry_id, round));)",
    // An operator hides an entry rather than deleting it; presses faster than a hand are
    // counted as the recording is judged (0 for those taken before).
    R"(ALTER TABLE entries ADD COLUMN hidden INTEGER NOT NULL DEFAULT 0;
       ALTER TABLE entries ADD COLUMN fast_presses INTEGER NOT NULL DEFAULT 0;)",
    // The board and every rank go through the entries shown, best first: an index of those
    // alone, with the time each was taken, answers both from the index, never reading the
    // table row of an entry it passes over (a rank in a million entries read half of them).
    // It takes the place of the index of every entry by score, which nothing reads now.
    R"(DROP INDEX entries_by_score;
       CREATE INDEX entries_shown_by_score ON entries (score DESC, id, taken_at)
         WHERE hidden = 0;)",
    // A session sent after each of its championships holds the earlier ones again: each
    // entry is named by its championship (entries taken before have no name, and never
    // clash), and a recording holds the entries it brought and those of its championships
    // an earlier recording had brought already, the entries it is answered with again.
    R"(ALTER TABLE entries ADD COLUMN championship TEXT;
       CREATE UNIQUE INDEX entries_by_championship ON entries (championship);
       CREATE TABLE recording_entries (
         recording_id {bigint} NOT NULL REFERENCES recordings (id),
         entry_id {bigint} NOT NULL REFERENCES entries (id),
         PRIMARY KEY (recording_id, entry_id));
       INSERT INTO recording_entries (recording_id, entry_id)
         SELECT recording_id, id FROM entries;)",
}};

std::string_view wordFor(std::string_view placeholder, const SqlTypes& types) {
  const std::array<std::pair<std::string_view, std::string_view>, 4> words{{
      {"{key}", types.key},
      {"{bigint}", types.bigint},
      {"{bytes}", types.bytes},
      {"{boolean}", types.boolean},
  }};
  for (const auto& [name, word] : words)
    if (name == placeholder) return word;
  throw std::logic_error("no SQL type is named " + std::string(placeholder));
}

}  // namespace

std::string schemaStep(int from, const SqlTypes& types) {
  const std::string_view step = steps.at(static_cast<size_t>(from));
  std::string sql;
  size_t at = 0;
  for (size_t open; (open = step.find('{', at)) != std::string_view::npos;) {
    const size_t close = step.find('}', open);
    sql += step.substr(at, open - at);
    sql += wordFor(step.substr(open, close + 1 - open), types);
    at = close + 1;
  }
  sql += step.substr(at);
  return sql;
}

StoreUnavailable newerSchema(int version) {
  return StoreUnavailable("the database has schema version " + std::to_string(version) +
                          ", newer than this hall's " + std::to_string(schemaVersion));
}

}  // namespace hall
