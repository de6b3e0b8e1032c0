// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's help and errors in the user's language: CLI11's own headings, flags,
// argument names and error messages.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace host {

// Gives `app` the translated headings (Usage, OPTIONS...), argument names (DIR, FILE) and
// help flag. Call before any option is added, so that they all join the translated
// "Options" group.
void translateHelp(CLI::App& app);

// A check that the option's value is a whole number from `low` to `high`, whose message is
// in the user's language. It adds nothing to the help: the description gives the range.
CLI::Validator wholeNumberFrom(int low, int high);

// What `app` failed to parse, as one line in the user's language naming the options, with
// the hint to --help at its end.
std::string commandLineError(const CLI::App& app, const CLI::ParseError& error);

}  // namespace host
