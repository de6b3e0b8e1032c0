// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/desktop/script_file.h"

#include <fstream>
#include <istream>
#include <string>
#include <system_error>

#include "host/machine/exit_status.h"
#include "host/machine/messages.h"
#include "host/machine/regular_file.h"
#include "host/machine/utf8_path.h"
#include "host/run/recording_check.h"

namespace desktop {
namespace {

using host::ExitStatus;
using host::fail;

std::unique_ptr<std::istream> openScript(const std::filesystem::path& file) {
  // Binary mode keeps the C++ library from translating line ends, so the bytes arrive as they are
  // stored on every platform.
  auto in = std::make_unique<std::ifstream>(file, std::ios::binary);
  if (!*in) return nullptr;
  return in;
}

// The system's reason, where it gave one.
int cannotRead(const std::filesystem::path& file, int systemError) {
  if (systemError == 0) {
    return fail(ExitStatus::badRequest, host::formatMessage(host::tr("cannot read the script %s"),
                                                            host::utf8Path(file).c_str()));
  }
  return fail(ExitStatus::badRequest, host::formatMessage(host::tr("cannot read the script %s: %s"),
                                                          host::utf8Path(file).c_str(),
                                                          host::systemReason(systemError).c_str()));
}

}  // namespace

ScriptChanged ScriptSource::changedError() const {
  return ScriptChanged(
      host::formatMessage(host::tr("the script %s changed while it was played; the run ends"),
                          host::utf8Path(file).c_str()));
}

host::ScriptPlayer::ActionFeed ScriptSource::feed() const {
  return [reader = reader, text = text, changed = changedError()] {
    auto action = reader->next();
    // The second reading checks again what the first did: a fault in it is a change too.
    if (reader->failed() || text->foundChanged()) throw changed;
    return action;
  };
}

std::optional<int> loadScript(const std::filesystem::path& file, const host::Machine& machine,
                              ScriptSource& source) {
  // A script is read twice, first to check it: only a regular file can be. Asking first
  // also keeps a FIFO with no writer, or a device that waits for input, from holding the
  // program up as it is read. The name tells a folder; only the file opened (without
  // waiting) tells a device whose name does not show it, as Windows's NUL or AUX.
  std::error_code ec;
  const auto kind = std::filesystem::status(file, ec).type();
  const host::RegularFile probe(file);
  if ((!ec && kind != std::filesystem::file_type::regular) ||
      probe.fault() == host::FileFault::notRegular) {
    return fail(ExitStatus::badRequest,
                host::formatMessage(host::tr("the script %s is not a regular file"),
                                    host::utf8Path(file).c_str()));
  }
  source.version = host::platform::versionOf(file);
  auto in = openScript(file);
  if (!in || probe.fault() != host::FileFault::none) return cannotRead(file, probe.systemError());
  const run::ScriptCheck check = run::checkScript(std::move(in), machine);
  source.file = file;
  source.recording = check.recording;
  if (check.fault) {
    return fail(ExitStatus::badRequest, host::utf8Path(file) + ":" +
                                            std::to_string(check.fault->line) + ": " +
                                            check.fault->message);
  }
  if (check.otherRules) {
    return fail(ExitStatus::runFailed,
                host::utf8Path(file) + ": " + run::otherRulesMessage(*check.otherRules));
  }
  if (check.otherDataFile) {
    return fail(ExitStatus::runFailed,
                host::utf8Path(file) + ": " + run::otherDataFilesMessage(*check.otherDataFile));
  }
  source.text = std::make_shared<UnchangedFileBuffer>(file, source.version);
  if (!source.text->opened()) return cannotRead(file, 0);
  source.reader =
      std::make_shared<host::ScriptReader>(std::make_unique<std::istream>(source.text.get()));
  return std::nullopt;
}

}  // namespace desktop
