// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmark's championships: as many as asked, each a recording of its own (a name of
// its own typed at the end, so that no two share a SHA-256), kept in a folder so that the
// next run reads them rather than plays them again.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// `count` recordings from `cache`, the missing ones made first, `jobs` at once. The folder
// holds a subfolder for each game the bot plays (named by its script's SHA-256): a build
// whose bot plays otherwise makes its own. Empty where one could not be made.
std::vector<std::string> distinctChampionships(int count, const std::filesystem::path& cache,
                                               int jobs);

// The name typed into championship `index`: H and its number, at most the 8 characters the
// record table keeps.
std::string nameOf(int index);

}  // namespace bench
