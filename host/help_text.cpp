// SPDX-License-Identifier: GPL-3.0-or-later
// CLI11's words in the help, through the messages' catalog.
#include "host/help_text.h"

#include <memory>
#include <string>

#include "host/messages.h"

namespace host {
namespace {

// Each option shows its argument's name (DIR, FILE, N) and nothing more, so that every
// description starts in the same column; the descriptions say what goes with what.
class HelpFormatter : public CLI::Formatter {
 public:
  std::string make_option_opts(const CLI::Option* option) const override {
    return option->get_type_size() != 0 ? " " + option->get_type_name() : "";
  }
};

}  // namespace

void translateHelp(CLI::App& app) {
  auto formatter = std::make_shared<HelpFormatter>();
  app.formatter(formatter);
  formatter->label("Usage", tr("Usage"));
  formatter->label("OPTIONS", tr("OPTIONS"));
  app.option_defaults()->group(tr("Options"));
  app.set_help_flag("-h,--help", tr("Show this help and exit"));
  app.failure_message([](const CLI::App*, const CLI::Error& error) {
    return std::string(error.what()) + "\n" + tr("Run with --help for more information.") + "\n";
  });
}

CLI::Validator wholeNumberFrom(int low, int high) {
  return CLI::Validator(
      [low, high](std::string& text) {
        int value = 0;
        const bool number = CLI::detail::lexical_cast(text, value);
        if (number && value >= low && value <= high) return std::string();
        return formatMessage(tr("%s is not a whole number from %d to %d"), text.c_str(), low, high);
      },
      "");
}

}  // namespace host
