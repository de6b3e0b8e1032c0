// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/hall_client/outbox.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "host/files/save_file.h"
#include "host/machine/messages.h"
#include "host/machine/utf8_path.h"
#include "host/platform/user_folders.h"

namespace host {
namespace {

constexpr const char* recordingEnding = ".caza";

// FNV-1a, 64 bits: enough to tell two games apart in one player's folder.
std::string digestOf(const std::string& text) {
  uint64_t hash = 14695981039346656037ULL;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}

// The seconds since 1970, in as many digits as any time to come: the names sort by age.
std::string timeStamp() {
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
      std::chrono::system_clock::now().time_since_epoch());
  char text[24];
  std::snprintf(text, sizeof text, "%012lld", static_cast<long long>(now.count()));
  return text;
}

void makeFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!std::filesystem::is_directory(folder, ec)) {
    throw std::runtime_error(
        formatMessage(tr("cannot make the folder %s"), utf8Path(folder).c_str()));
  }
}

}  // namespace

std::filesystem::path Outbox::put(const std::string& recording) const {
  makeFolder(folder_);
  const std::string digest = digestOf(recording);
  // The same game kept before keeps its place in the queue.
  for (const std::filesystem::path& file : waiting()) {
    if (file.stem().string().ends_with(digest)) return file;
  }
  const std::filesystem::path file = folder_ / (timeStamp() + "-" + digest + recordingEnding);
  replaceFileWith(file, recording);
  return file;
}

std::vector<std::filesystem::path> Outbox::waiting() const {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    std::error_code ignored;
    // A temporary file of a put not finished ends otherwise, and is no game yet.
    if (entry.path().extension() == recordingEnding && entry.is_regular_file(ignored)) {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

void Outbox::sent(const std::filesystem::path& file) const {
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
}

void Outbox::refused(const std::filesystem::path& file, const std::string& reason) const {
  const std::filesystem::path aside = folder_ / "refused";
  makeFolder(aside);
  std::filesystem::path reasonFile = aside / file.filename();
  reasonFile.replace_extension(".reason");
  // The reason first: a refused game is never left without it.
  replaceFileWith(reasonFile, reason + "\n");
  std::error_code ec;
  std::filesystem::rename(file, aside / file.filename(), ec);
  if (ec) {
    throw std::runtime_error(
        formatMessage(tr("cannot move %s: %s"), utf8Path(file).c_str(), ec.message().c_str()));
  }
}

}  // namespace host

namespace host {

std::filesystem::path hallOutboxFolder() {
  if (auto portable = platform::portableFolder()) return *portable / "outbox";
  const std::filesystem::path data = platform::dataFolder();
  if (data.empty()) return {};
  return data / "caza" / "outbox";
}

}  // namespace host
