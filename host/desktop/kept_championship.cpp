// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/desktop/kept_championship.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "host/files/save_file.h"
#include "host/machine/messages.h"
#include "host/machine/utf8_path.h"
#include "host/present/notices.h"

namespace desktop {

KeptChampionship::KeptChampionship(std::filesystem::path file)
    : file_(std::move(file)), lock_(host::FileLock::take(host::lockFileOf(file_), false)) {
  host::removeStaleTemporaries(file_);
}

void KeptChampionship::take(const std::string& text) {
  text_ += text;
  if (out_) append(text);
}

void KeptChampionship::championshipBegins() {
  if (inPlay_) return;
  inPlay_ = true;
  if (!held_) writeWhole();
}

void KeptChampionship::championshipEnds() {
  // What another run kept stays until a championship of this one takes its place.
  if (!std::exchange(inPlay_, false) || held_) return;
  out_.reset();
  std::error_code ignored;
  std::filesystem::remove(file_, ignored);
}

void KeptChampionship::holdFile(bool hold) {
  held_ = hold;
  if (!hold && inPlay_) writeWhole();
}

// Through a new file of its own that takes the old one's name once it holds everything: a
// program killed half way leaves the kept championship before as it was.
void KeptChampionship::writeWhole() {
  if (failed_) return;
  out_.reset();
  try {
    host::TemporaryFile fresh = host::createTemporaryBeside(file_);
    if (std::fwrite(text_.data(), 1, text_.size(), fresh.file.get()) != text_.size() ||
        std::fflush(fresh.file.get()) != 0) {
      const std::string reason = host::lastSystemError();
      fresh.file.reset();
      std::error_code ignored;
      std::filesystem::remove(fresh.path, ignored);
      giveUp(reason);
      return;
    }
    std::error_code ec;
    std::filesystem::rename(fresh.path, file_, ec);
    if (ec) {
      fresh.file.reset();
      std::filesystem::remove(fresh.path, ec);
      giveUp(ec.message());
      return;
    }
    out_ = std::move(fresh.file);
  } catch (const std::runtime_error& e) {
    giveUp(e.what());
  }
}

// Flushed at once: a program killed a moment later has lost only that moment.
void KeptChampionship::append(const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), out_.get()) != text.size() ||
      std::fflush(out_.get()) != 0) {
    giveUp(host::lastSystemError());
  }
}

void KeptChampionship::giveUp(const std::string& reason) {
  out_.reset();
  failed_ = true;
  std::error_code ignored;
  std::filesystem::remove(file_, ignored);  // a part of a recording would not replay
  // Over the picture (and in the window's log): a folder the saves cannot use either has
  // said so already, and a headless run keeps its one line for that.
  host::postNotice(host::formatMessage(host::tr("%s: the championship in play is not kept (%s)"),
                                       host::utf8Path(file_).c_str(), reason.c_str()));
}

std::optional<std::string> readKeptChampionship(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream whole;
  whole << in.rdbuf();
  std::string text = whole.str();
  // A program killed in the middle of writing a line left part of it.
  const size_t lastLineEnd = text.rfind('\n');
  if (lastLineEnd == std::string::npos) return std::nullopt;
  text.resize(lastLineEnd + 1);
  const size_t lastLine = text.rfind('\n', lastLineEnd - 1);
  const std::string last = text.substr(lastLine == std::string::npos ? 0 : lastLine + 1);
  if (last != "end\n") text += "end\n";
  return text;
}

}  // namespace desktop
