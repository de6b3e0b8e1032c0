// SPDX-License-Identifier: GPL-3.0-or-later
// Whole championships the test bot plays, recorded by the real program, each with a name
// of its own typed at the end: as many distinct recordings as a load asks for, from one
// game the bot plays once.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

// The script of a whole championship the bot plays in this process, the name it types
// being the one key "q".
std::string botChampionshipScript();

// `botScript` with its name typed as `name` instead, in one line of text as a browser's
// keyboard sends it, so that the name may hold characters no key gives.
std::string withNameTyped(const std::string& botScript, const std::string& name);

// The recording the real program writes into `file` as it plays `script`; empty, having
// said why on standard error, where it does not end well.
std::string recordedBy(const std::string& script, const std::filesystem::path& file);

}  // namespace testing_support
