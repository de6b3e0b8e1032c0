// SPDX-License-Identifier: GPL-3.0-or-later
// The championships waiting to reach the hall: each recording a file of its own in one
// folder ($XDG_DATA_HOME/caza/outbox), written whole under a new name and renamed into
// place, as the save file is, so that a program ended at any moment leaves a whole file or
// none. One the hall refused moves to refused/ with the hall's reason beside it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace host {

// Larger than the hall takes (1 MB): a file this large is no recording it will rank.
inline constexpr size_t largestSentRecording = 1024 * 1024;

class Outbox {
 public:
  explicit Outbox(std::filesystem::path folder) : folder_(std::move(folder)) {}

  const std::filesystem::path& folder() const { return folder_; }
  // Keeps `recording` in the folder (made if need be); its file. The name starts with the
  // time, so the oldest is sent first, and ends with a digest of the text, so the same game
  // is kept once. Throws std::runtime_error, with the system's reason, where it cannot.
  std::filesystem::path put(const std::string& recording) const;
  // The recordings waiting, oldest first.
  std::vector<std::filesystem::path> waiting() const;
  // The hall took it: it leaves the folder.
  void sent(const std::filesystem::path& file) const;
  // The hall refused it for good: into refused/, with NAME.reason holding `reason`.
  void refused(const std::filesystem::path& file, const std::string& reason) const;

 private:
  std::filesystem::path folder_;
};

// The folder of the user's own data the outbox goes in: $XDG_DATA_HOME/caza (from the root),
// else ~/.local/share/caza; on Windows the local application data folder's caza. Empty when
// the system names none.
std::filesystem::path hallOutboxFolder();

}  // namespace host
