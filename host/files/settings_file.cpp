// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/files/settings_file.h"

#include <stdexcept>
#include <system_error>

#include "host/files/save_file.h"
#include "host/machine/messages.h"
#include "host/machine/regular_file.h"
#include "host/machine/utf8_path.h"

namespace host {
namespace {

// Far more than every setting takes: anything larger is not a settings file.
constexpr size_t largestSettingsFile = 64 * 1024;

}  // namespace

// Faults come back as text and not as exceptions. `settings` is touched only once the file has
// been read, so a missing or unreadable one leaves the caller's values, which must already be the
// defaults the message speaks of.
std::vector<std::string> loadSettingsFile(const std::filesystem::path& file, Settings& settings) {
  std::error_code ec;
  // With an error_code, a failed status query is returned and not thrown.
  if (!std::filesystem::exists(std::filesystem::status(file, ec))) return {};
  std::string text;
  const std::string name = utf8Path(file);
  if (readSmallFile(file, largestSettingsFile, text) != FileFault::none) {
    return {
        formatMessage(tr("%s cannot be read as a settings file: the defaults hold"), name.c_str())};
  }
  std::vector<std::string> said;
  // A fault does not undo the lines taken: a bad third line gives "NAME:3: reason; the line is
  // left out".
  for (const SettingsFault& fault : readSettingsText(text, settings)) {
    said.push_back(formatMessage(tr("%s:%d: %s; the line is left out"), name.c_str(), fault.line,
                                 fault.reason.c_str()));
  }
  return said;
}

void saveSettingsFile(const std::filesystem::path& file, const Settings& settings) {
  std::error_code ec;
  // The folder has to exist before the file can be put in it; one already there is no error.
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    throw std::runtime_error(
        formatMessage(tr("cannot write %s: %s"), utf8Path(file).c_str(), ec.message().c_str()));
  }
  replaceFileWith(file, settingsText(settings));
}

}  // namespace host
