// SPDX-License-Identifier: GPL-3.0-or-later
// The save file: read, set aside when damaged, replaced atomically.
#include "host/files/save_file.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "host/files/output_file.h"
#include "host/messages.h"
#include "host/platform/native_files.h"
#include "host/utf8_path.h"

namespace host {
namespace {

// Far more than six records and six keys take: anything larger is not a save file.
constexpr std::uintmax_t largestSaveFile = 16 * 1024;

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

}  // namespace

SaveLoad loadSaveFile(const std::filesystem::path& file) {
  SaveLoad load;
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(file, ec);
  if (!std::filesystem::exists(status)) return load;
  std::string fault;
  std::string text;
  if (!std::filesystem::is_regular_file(status)) {
    fault = tr("not a plain file");
  } else if (std::filesystem::file_size(file, ec) > largestSaveFile || ec) {
    fault = tr("too large to be one");
  } else if (std::ifstream in(file, std::ios::binary); !in) {
    fault = tr("cannot be read");
  } else {
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
    load.saved = fromText(text, fault);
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

void writeSaveFile(const std::filesystem::path& file, const SavedGame& saved) {
  std::filesystem::path fresh = file;
  fresh += ".new";
  {
    const std::string text = toText(saved);
    OwnedFile out = createForWriting(fresh);
    const bool written = std::fwrite(text.data(), 1, text.size(), out.get()) == text.size() &&
                         platform::syncToDisk(out.get());
    if (!written || std::fclose(out.release()) != 0) cannotWrite(fresh);
  }
  std::error_code ec;
  std::filesystem::rename(fresh, file, ec);
  if (ec) cannotWrite(file);
}

}  // namespace host
