// SPDX-License-Identifier: GPL-3.0-or-later
// The save file: read, set aside when damaged, merged and replaced atomically under a lock.
#include "host/files/save_file.h"

#include <cerrno>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "host/files/file_lock.h"
#include "host/machine/messages.h"
#include "host/machine/regular_file.h"
#include "host/machine/utf8_path.h"
#include "host/platform/native_files.h"

namespace host {
namespace {

// Far more than six records and six keys take: anything larger is not a save file.
constexpr std::uintmax_t largestSaveFile = 16 * 1024;
// The random end mkstemp gives a temporary file's name.
constexpr size_t temporaryNameEnd = 6;

std::filesystem::path besideFile(const std::filesystem::path& file, const char* ending) {
  std::filesystem::path beside = file;
  beside += ending;
  return beside;
}

// Renames a damaged file to the first free name beside it; the new name, or nullopt.
std::optional<std::filesystem::path> setAside(const std::filesystem::path& file) {
  for (int n = 1; n < 1000; ++n) {
    std::filesystem::path aside = file;
    aside += n == 1 ? ".damaged" : ".damaged-" + std::to_string(n);
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) continue;
    std::filesystem::rename(file, aside, ec);
    if (ec) return std::nullopt;
    return aside;
  }
  return std::nullopt;
}

// Reads the file as it is now, setting it aside if it is damaged.
SaveLoad readNow(const std::filesystem::path& file) {
  SaveLoad load;
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(file, ec);
  if (!std::filesystem::exists(status)) return load;
  std::string fault;
  std::string text;
  // A link is no save file, even to one: the name itself must be a plain file.
  const FileFault read = std::filesystem::is_regular_file(status)
                             ? readSmallFile(file, largestSaveFile, text)
                             : FileFault::notRegular;
  switch (read) {
    case FileFault::none:
      load.saved = fromText(text, fault);
      break;
    case FileFault::notRegular:
      fault = tr("not a plain file");
      break;
    case FileFault::tooBig:
      fault = tr("too large to be one");
      break;
    case FileFault::cannotOpen:
    case FileFault::cannotRead:
      fault = tr("cannot be read");
      break;
  }
  if (load.saved) return load;
  load.problem = std::string(tr("the save file ")) + utf8Path(file) + " " + tr("is damaged") +
                 " (" + fault + ")";
  if (const auto aside = setAside(file)) {
    load.problem +=
        std::string(tr(": set aside as ")) + utf8Path(*aside) + tr(", starting with the defaults");
  } else {
    load.problem += tr(" and cannot be set aside: nothing will be saved in this run");
    load.writable = false;
  }
  return load;
}

[[noreturn]] void cannotSave(const std::filesystem::path& file, const std::string& reason) {
  throw std::runtime_error(
      formatMessage(tr("cannot write %s: %s"), utf8Path(file).c_str(), reason.c_str()));
}

}  // namespace

void removeStaleTemporaries(const std::filesystem::path& file) {
  const std::string fixed = file.filename().string() + ".new";
  const std::string unique = fixed + "-";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    const bool ours = name == fixed ||
                      (name.size() == unique.size() + temporaryNameEnd && name.starts_with(unique));
    std::error_code ignored;
    if (ours) std::filesystem::remove(entry.path(), ignored);
  }
}

std::filesystem::path lockFileOf(const std::filesystem::path& file) {
  return besideFile(file, ".lock");
}

void replaceFileWith(const std::filesystem::path& file, const std::string& text) {
  TemporaryFile fresh = createTemporaryBeside(file);
  const bool written = std::fwrite(text.data(), 1, text.size(), fresh.file.get()) == text.size() &&
                       platform::syncToDisk(fresh.file.get());
  std::string reason = written ? "" : lastSystemError();
  if (std::fclose(fresh.file.release()) != 0 && written) reason = lastSystemError();
  std::error_code ec;
  if (reason.empty()) std::filesystem::rename(fresh.path, file, ec);
  if (reason.empty() && !ec) return;
  std::error_code ignored;
  std::filesystem::remove(fresh.path, ignored);
  cannotSave(file, reason.empty() ? ec.message() : reason);
}

SaveLoad loadSaveFile(const std::filesystem::path& file) {
  // Another program may be setting the same damaged file aside or saving at this moment. A
  // folder where no lock can be made is still read: the first save says what is wrong.
  std::optional<FileLock> lock;
  try {
    lock.emplace(FileLock::take(lockFileOf(file)));
  } catch (const std::runtime_error&) {
  }
  // What a program killed while saving left is cleared now, not at the first save, which
  // may never come; without the lock a temporary file may be another program's, being
  // written.
  if (lock) removeStaleTemporaries(file);
  return readNow(file);
}

void updateSaveFile(const std::filesystem::path& file, const SaveMerge& merge,
                    std::string& problem) {
  const FileLock lock = FileLock::take(lockFileOf(file));
  SaveLoad now = readNow(file);
  if (!now.writable) throw std::runtime_error(now.problem);
  problem = now.problem;
  removeStaleTemporaries(file);
  replaceFileWith(file, toText(merge(now.saved)));
}

}  // namespace host
