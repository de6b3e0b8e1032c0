// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's help and errors in the user's language: the parser's own headings,
// flags, argument names and error messages. The parser itself (CLI11) is read in
// command_line.cpp alone; this file only has the words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

// The help's words that the parser shows on its own.
struct HelpWords {
  std::string usage;           // the heading of the usage line
  std::string optionsHeading;  // the usage line's word for the options
  std::string optionsGroup;    // the heading of the options' list
  std::string helpFlag;        // the description of -h, --help
};
HelpWords helpWords();

// An option's argument name (DIR, FILE, N) as the help shows it; no name stays none.
std::string argumentName(const std::string& name);

// What is wrong with `text` as a whole number from `low` to `high`, or nothing when it is
// one: `value` is what the parser read from it, `number` whether it read a number at all.
std::string wholeNumberFault(const std::string& text, bool number, int value, int low, int high);

// The kinds of fault the parser tells apart, as far as our messages do.
enum class CommandLineFault {
  needsAnother,  // an option that needs another, without it
  excludes,      // two options that cannot go together
  required,      // an option missing that must be given
  invalid,       // a value our own check refused (its message is ours)
  notConverted,  // a value of the wrong type
  valueCount,    // a value missing, or an option given more than once
  leftOver,      // arguments no option took
  other,
};

// A bad usage the program found itself, as one line with the hint to --help at its end.
std::string withHelpHint(const std::string& message);

// What the parser failed on, as one line in the user's language naming the options, with
// the hint to --help at its end: `what` is the parser's English message, `leftOver` the
// arguments it took no option for.
std::string commandLineError(CommandLineFault kind, std::string_view what,
                             const std::vector<std::string>& leftOver);

}  // namespace host
