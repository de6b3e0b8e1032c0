// SPDX-License-Identifier: GPL-3.0-or-later
// The championship being played, kept beside the saves as its recording while it lasts, so
// that a program killed in the middle of one (kill -9, a crash, the power gone) can go on
// with it (caza --resume). The recording runs from the program's start, as every recording
// does; the file is there only while a championship is in play: it is written whole when
// one starts, from the text held so far, then grows a line at a time, each one handed to
// the system at once, and it goes when the menu comes back or the program ends as it
// should. One program at a time keeps it: the others play without.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "host/files/file_lock.h"

namespace desktop {

inline constexpr const char* keptChampionshipFileName = "championship-in-play.caza";

class KeptChampionship {
 public:
  // Holds the lock beside `file` from now on, and clears what a program killed while it
  // wrote the file whole left half-made. Throws std::runtime_error when the lock cannot be
  // had (another program keeps its championship there).
  explicit KeptChampionship(std::filesystem::path file);
  KeptChampionship(const KeptChampionship&) = delete;
  KeptChampionship& operator=(const KeptChampionship&) = delete;

  const std::filesystem::path& file() const { return file_; }
  // The recording's next piece of text.
  void take(const std::string& text);
  void championshipBegins();
  void championshipEnds();
  // While a kept championship replays to where it stopped, the file stays as it was: a
  // program killed then must still find all of it. `holdFile(false)` writes what the
  // replay has made, which is that same recording, once it has caught up.
  void holdFile(bool hold);
  // The program ended as it should: nothing is left to go on with.
  void sessionEnded() { championshipEnds(); }

 private:
  void writeWhole();
  void append(const std::string& text);
  void giveUp(const std::string& reason);

  std::filesystem::path file_;
  host::FileLock lock_;
  std::string text_;  // the whole recording so far
  host::OwnedFile out_{nullptr, std::fclose};
  bool inPlay_ = false;
  bool held_ = false;
  bool failed_ = false;  // said once; the game goes on unkept
};

// The kept recording, cut after its last whole line and ended there, or nothing if there
// is none.
std::optional<std::string> readKeptChampionship(const std::filesystem::path& file);

}  // namespace desktop
