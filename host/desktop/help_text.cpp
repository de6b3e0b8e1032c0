// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line parser's words in the help and its errors, through the messages' catalog.
#include "host/desktop/help_text.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/machine/messages.h"

namespace host {
namespace {

// The options' argument names as the help shows them. TRANSLATORS: the name of an option's
// argument in the help, in capitals; the descriptions that name it must say the same.
[[maybe_unused]] constexpr const char* argumentNames[] = {translatedWhereShown("DIR"),
                                                          translatedWhereShown("FILE")};

// The parser's error messages, by kind, in the shape of its English text, and ours for
// each. In a shape, {} is a value our message takes, in order, and {*} one it leaves out.
struct ErrorShape {
  CommandLineFault kind;
  std::string_view shape;
  const char* message;  // a printf format with a %s for each value taken, in order
};

constexpr ErrorShape errorShapes[] = {
    {CommandLineFault::needsAnother, "{} requires {}", translatedWhereShown("%s needs %s")},
    {CommandLineFault::excludes, "{} excludes {}", translatedWhereShown("%s cannot go with %s")},
    {CommandLineFault::required, "{} is required", translatedWhereShown("%s is required")},
    // The detail is our own check's message, in the user's language already.
    {CommandLineFault::invalid, "{}: {}", translatedWhereShown("%s: %s")},
    {CommandLineFault::notConverted, "Could not convert: {} = {}",
     translatedWhereShown("%s does not take the value %s")},
    {CommandLineFault::valueCount, "{}: {*} required {*} missing",
     translatedWhereShown("%s needs a value")},
    {CommandLineFault::valueCount, "{}: At Most {*} required but received {*}",
     translatedWhereShown("%s is given more than once")},
};

// The values `text` holds where `shape` has {} or {*} (those of {} only), if it has that
// shape.
std::optional<std::vector<std::string>> valuesIn(std::string_view text, std::string_view shape) {
  std::vector<std::string> values;
  size_t at = 0;
  while (!shape.empty()) {
    const size_t hole = shape.find('{');
    const std::string_view literal = shape.substr(0, hole);
    if (text.substr(at, literal.size()) != literal) return std::nullopt;
    at += literal.size();
    if (hole == std::string_view::npos) break;
    const size_t close = shape.find('}', hole);
    const bool taken = shape.substr(hole, close - hole + 1) == "{}";
    shape.remove_prefix(close + 1);
    // The value runs to the next literal text, or to the end of the message.
    const std::string_view next = shape.substr(0, shape.find('{'));
    const size_t end = next.empty() ? text.size() : text.find(next, at);
    if (end == std::string_view::npos || end == at) return std::nullopt;
    if (taken) values.emplace_back(text.substr(at, end - at));
    at = end;
  }
  if (at != text.size()) return std::nullopt;
  return values;
}

std::string messageFor(CommandLineFault kind, std::string_view what,
                       const std::vector<std::string>& leftOver) {
  // Left over arguments, as they were typed (the parser's message lists them backwards).
  if (kind == CommandLineFault::leftOver && !leftOver.empty()) {
    std::string extras;
    for (const std::string& argument : leftOver) {
      extras += (extras.empty() ? "" : " ") + argument;
    }
    return formatMessage(tr("unexpected on the command line: %s"), extras.c_str());
  }
  for (const ErrorShape& e : errorShapes) {
    if (e.kind != kind) continue;
    if (auto values = valuesIn(what, e.shape)) {
      values->resize(2);
      return formatMessage(tr(e.message), (*values)[0].c_str(), (*values)[1].c_str());
    }
  }
  return formatMessage(tr("the command line is wrong: %s"), std::string(what).c_str());
}

}  // namespace

HelpWords helpWords() {
  return {tr("Usage"), tr("OPTIONS"), tr("Options"), tr("Show this help and exit")};
}

std::string argumentName(const std::string& name) {
  return name.empty() ? name : std::string(tr(name.c_str()));  // tr("") is no name
}

std::string wholeNumberFault(const std::string& text, bool number, int value, int low, int high) {
  if (number && value >= low && value <= high) return std::string();
  return formatMessage(tr("%s is not a whole number from %d to %d"), text.c_str(), low, high);
}

std::string withHelpHint(const std::string& message) {
  return formatMessage(tr("%s (see caza --help)"), message.c_str());
}

std::string commandLineError(CommandLineFault kind, std::string_view what,
                             const std::vector<std::string>& leftOver) {
  return withHelpHint(messageFor(kind, what, leftOver));
}

}  // namespace host
