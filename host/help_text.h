// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's help in the user's language: CLI11's own headings and flags.
#pragma once

#include <CLI/CLI.hpp>

namespace host {

// Gives `app` the translated headings (Usage, OPTIONS...) and help flag. Call before any
// option is added, so that they all join the translated "Options" group.
void translateHelp(CLI::App& app);

// A check that the option's value is a whole number from `low` to `high`, whose message is
// in the user's language. It adds nothing to the help: the description gives the range.
CLI::Validator wholeNumberFrom(int low, int high);

}  // namespace host
