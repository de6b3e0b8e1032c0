// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/files/settings_file.h"

#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "host/files/file_lock.h"
#include "host/files/save_file.h"
#include "host/machine/messages.h"
#include "host/machine/regular_file.h"
#include "host/machine/utf8_path.h"

namespace host {
namespace {

// Far more than every setting takes: anything larger is not a settings file.
constexpr size_t largestSettingsFile = 64 * 1024;

// How the file began when every setting was written into it, chosen or not: its `save` then
// said nothing of the player's choice (the desktop entry's --save decided), and is not taken.
constexpr std::string_view everySettingWritten =
    "# caza's settings, kept by its options (F10). A setting given on the command line\n";

struct SettingsRead {
  bool readable = true;  // false: the file is there, but is no settings file to be read
  std::vector<SettingsFault> faults;
  SettingSet named;  // the settings the file gives
};

SettingsRead readNow(const std::filesystem::path& file, Settings& settings) {
  SettingsRead read;
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::status(file, ec))) return read;
  std::string text;
  if (readSmallFile(file, largestSettingsFile, text) != FileFault::none) {
    read.readable = false;
    return read;
  }
  const bool save = settings.save;
  read.faults = readSettingsText(text, settings, &read.named);
  if (text.starts_with(everySettingWritten)) {
    settings.save = save;
    read.named.reset(static_cast<size_t>(Setting::save));
  }
  return read;
}

}  // namespace

std::vector<std::string> loadSettingsFile(const std::filesystem::path& file, Settings& settings) {
  // Another program may be updating it at this moment. A folder where no lock can be made
  // is still read: the first update says what is wrong.
  std::optional<FileLock> lock;
  std::error_code ec;
  if (std::filesystem::is_directory(file.parent_path(), ec)) {
    try {
      lock.emplace(FileLock::take(lockFileOf(file)));
      removeStaleTemporaries(file);
    } catch (const std::runtime_error&) {
    }
  }
  const SettingsRead read = readNow(file, settings);
  if (!read.readable) {
    return {formatMessage(tr("%s cannot be read as a settings file: the defaults hold"),
                          utf8Path(file).c_str())};
  }
  std::vector<std::string> said;
  const std::string name = utf8Path(file);
  for (const SettingsFault& fault : read.faults) {
    said.push_back(formatMessage(tr("%s:%d: %s; the line is left out"), name.c_str(), fault.line,
                                 fault.reason.c_str()));
  }
  return said;
}

void updateSettingsFile(const std::filesystem::path& file, const Settings& now,
                        const SettingSet& changed) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    throw std::runtime_error(
        formatMessage(tr("cannot write %s: %s"), utf8Path(file).c_str(), ec.message().c_str()));
  }
  const FileLock lock = FileLock::take(lockFileOf(file));
  Settings kept;
  const SettingsRead read = readNow(file, kept);
  if (!read.readable) {
    throw std::runtime_error(
        formatMessage(tr("%s cannot be read as a settings file: no setting is kept in it"),
                      utf8Path(file).c_str()));
  }
  takeSettings(kept, now, changed);
  removeStaleTemporaries(file);
  replaceFileWith(file, settingsText(kept, read.named | changed));
}

}  // namespace host
