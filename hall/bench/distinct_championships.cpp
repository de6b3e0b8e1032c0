// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/bench/distinct_championships.h"

#include <atomic>
#include <iostream>
#include <thread>

#include "hall/sha256.h"
#include "hall/tests/bot_championship.h"
#include "hall/tests/hall_server.h"

namespace bench {
namespace {

std::filesystem::path fileOf(const std::filesystem::path& folder, int index) {
  return folder / (nameOf(index) + ".caza");
}

}  // namespace

std::string nameOf(int index) {
  return "H" + std::to_string(index);
}

// Makes what the folder lacks, then reads everything back from disk in order of index, so
// recordings made now and those kept from before are treated alike.
std::vector<std::string> distinctChampionships(int count, const std::filesystem::path& cache,
                                               int jobs) {
  const std::string botScript = testing_support::botChampionshipScript();
  if (botScript.empty()) return {};
  const std::filesystem::path folder = cache / hall::sha256Hex(botScript).substr(0, 16);
  std::filesystem::create_directories(folder);

  std::vector<int> missing;
  for (int i = 0; i < count; ++i) {
    // Files go by index, so a larger count adds to what is there: 3000 asked after 2000 makes only
    // 1000.
    if (!std::filesystem::exists(fileOf(folder, i))) missing.push_back(i);
  }
  if (!missing.empty())
    std::cout << "making " << missing.size() << " championships in " << folder.string() << ", "
              << jobs << " at once" << std::endl;
  std::atomic<size_t> next = 0;
  std::atomic<bool> failed = false;
  std::vector<std::thread> makers;
  for (int j = 0; j < jobs; ++j) {
    makers.emplace_back([&] {
      // The atomic increment gives each missing place to one thread only. `failed` is looked at
      // first, so after a failure the others finish the championship in hand and take no more.
      for (size_t at; !failed && (at = next++) < missing.size();) {
        const int index = missing[at];
        // Made beside its place and moved there whole: a run cut short leaves no half file.
        const std::filesystem::path made = fileOf(folder, index).string() + ".partial";
        const std::string script = testing_support::withNameTyped(botScript, nameOf(index));
        if (script.empty() || testing_support::recordedBy(script, made).empty()) {
          failed = true;
          // Back to the loop's condition, which now ends this thread.
          continue;
        }
        std::filesystem::rename(made, fileOf(folder, index));
      }
    });
  }
  // The threads use `missing` and `next` by reference, so they must end before this function does.
  for (std::thread& maker : makers) maker.join();
  // The championships already moved into place stay there, and the next run makes only the rest.
  if (failed) return {};

  std::vector<std::string> recordings;
  for (int i = 0; i < count; ++i) recordings.push_back(testing_support::slurp(fileOf(folder, i)));
  return recordings;
}

}  // namespace bench
