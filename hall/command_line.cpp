// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/command_line.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <sstream>

#include "hall/store.h"
#include "host/machine/text_wrap.h"

namespace hall {
namespace {

// The help in a terminal's 80 columns: a description too long for its line goes on under
// itself, in its column.
class WrappingFormatter : public CLI::Formatter {
 public:
  // Reads the command line into ServeOptions with CLI11. readHallCommandLine declares the
  // subcommands, binds their options to fields of `o`, parses, and then notes which subcommand was
  // given. The address to listen on is first kept as text, and readListen takes it apart after the
  // parse. A number returned is the status to exit with; nullopt means the command is to be run.
  // The formatter here wraps the descriptions in the help to the width their column has.
  std::string make_option_desc(const CLI::Option* option) const override {
    return host::wrapWords(option->get_description(), host::helpColumns - get_column_width());
  }
  // The description is wrapped before format_help sets it beside the name, to what the first
  // column leaves: with 80 columns and a first one of 30, to 50.
  std::string make_subcommand(const CLI::App* sub) const override {
    std::stringstream out;
    CLI::detail::format_help(
        out, sub->get_display_name(),
        host::wrapWords(sub->get_description(), host::helpColumns - get_column_width()),
        get_column_width());
    return out.str();
  }
};

// HOST:PORT, the port a whole number up to 65535.
std::string readListen(const std::string& text, ServeOptions& o) {
  // The last colon is the one before the port, so the colons of an IPv6 address stay in the host:
  // [::1]:8090 splits into [::1] and 8090. A colon at the very start means an empty host and is
  // refused.
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return "--listen is HOST:PORT";
  const std::string port = text.substr(colon + 1);
  // Checked before std::stoi, which would throw on an empty text or a huge number and read "80x"
  // as 80. Five digits at most keep the value to 99999, and a sign is refused as no digit.
  if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
    return "--listen: the port is a whole number up to 65535";
  const int value = std::stoi(port);
  // Catches the five-digit numbers that are no port, such as 70000.
  if (value > 65535) return "--listen: the port is a whole number up to 65535";
  // `o` is written only from here on, so a refused text leaves the host and port as they were.
  o.host = text.substr(0, colon);
  // An IPv6 address comes in brackets, as in a URL: [::1]:8090.
  if (o.host.size() > 2 && o.host.front() == '[' && o.host.back() == ']')
    o.host = o.host.substr(1, o.host.size() - 2);
  o.port = value;
  return "";
}

}  // namespace

std::optional<int> readHallCommandLine(int argc, char** argv, ServeOptions& o) {
  CLI::App app{"caza-hall: a hall of fame whose every score is proven by replaying its game",
               "caza-hall"};
  // Before the subcommands, which take the formatter they are made with.
  app.formatter(std::make_shared<WrappingFormatter>());
  // Exactly one subcommand must be given; none at all is a parse error, handled below like the
  // others.
  app.require_subcommand(1);
  app.set_version_flag(
      "--version", std::string("caza-hall ") + CAZA_VERSION + " (stores: " + storeKinds() + ")");
  CLI::App* serve = app.add_subcommand("serve", "Take recordings and serve the board over HTTP");
  CLI::App* hide = app.add_subcommand("hide", "Hide an entry from the board (it is kept)");
  CLI::App* unhide = app.add_subcommand("unhide", "Show a hidden entry on the board again");
  CLI::App* exporting =
      app.add_subcommand("export", "Write the entries (JSON lines) and recordings into DIR");
  CLI::App* importing = app.add_subcommand(
      "import", "Replay each recording of an export in DIR and take what it reaches");
  // Both subcommands write to the same field, which cannot clash since only one of them is given
  // in a run. The folder of export and import is shared in the same way.
  for (CLI::App* moderate : {hide, unhide})
    moderate->add_option("ID", o.entryId, "The entry's id")->required();
  for (CLI::App* transfer : {exporting, importing})
    transfer->add_option("DIR", o.folder, "The export's folder")->required();
  for (CLI::App* command : {serve, hide, unhide, exporting, importing}) {
    command->add_option("--db", o.db,
                        "The store: sqlite:PATH (default: hall.sqlite in the user's data "
                        "folder) or postgresql://USER@HOST/DATABASE; this build has " +
                            storeKinds());
  }
  // These two replay recordings, so they share the data folder and the bounds on a replay.
  for (CLI::App* replaying : {serve, importing}) {
    replaying->add_option("--data", o.data,
                          "Folder of the game's data files (DEDO.BIN, teclaint.bin)");
    // An option that is not given leaves its field as the caller passed it. The default in this
    // text is only words, so it has to be kept equal to the one in ServeOptions, as with the other
    // options.
    replaying->add_option("--max-game-hours", o.gameHours, "Longest game time replayed (default 3)")
        ->check(CLI::Range(0.001, 100.0));
    replaying
        ->add_option("--max-replay-seconds", o.replaySeconds,
                     "Longest real time a replay may take (default 10)")
        ->check(CLI::Range(0.001, 3600.0));
  }
  // The option holds a reference to this string, so it must live until the parse is done.
  std::string listen;
  serve->add_option("--listen", listen,
                    "Where to listen, HOST:PORT (default 127.0.0.1:8090; port 0: any free one; "
                    "localhost: both 127.0.0.1 and ::1)");
  serve->add_flag("--next-free-port", o.nextFreePort,
                  "Where the port is taken, listen on the first free one after it");
  serve->add_option("--workers", o.workers, "Replays at once (default: one for each core)")
      ->check(CLI::Range(0u, 1024u));
  serve
      ->add_option("--max-connections", o.maxConnections,
                   "Connections held at once, served or waiting; 503 past them (default 256)")
      ->check(CLI::Range(size_t{1}, size_t{1000000}));
  serve->add_option("--site", o.site, "The built page's folder (build/web/site), served at /play/");
  // Given without --site, this makes the parse fail, so the rest of the program does not meet that
  // pair.
  serve->add_flag("--no-board", o.noBoard, "Serve the site alone, at / (needs --site)")
      ->needs("--site");
  serve->add_option("--allow-origin", o.allowOrigins,
                    "An origin (https://host) whose pages may call the API; repeatable");
  serve
      ->add_option("--submissions-per-minute", o.submissionsPerMinute,
                   "Submissions each address may make a minute (default 30; 0: no limit)")
      ->check(CLI::Range(0, 1000000));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version requests arrive here as well, since CLI11 throws for them too: exit prints
    // their text and returns 0, while a real mistake gives a message and another number. The
    // caller must therefore stop on 0 too.
    return app.exit(e);
  }
  const std::vector<std::pair<CLI::App*, HallCommand>> commands = {
      {serve, HallCommand::Serve},
      {hide, HallCommand::Hide},
      {unhide, HallCommand::Unhide},
      {exporting, HallCommand::Export},
      {importing, HallCommand::Import}};
  // One subcommand at most has been parsed, so the order of the table does not matter. A new
  // subcommand needs its line in it, or `o.command` keeps its earlier value.
  for (const auto& [command, kind] : commands) {
    if (command->parsed()) o.command = kind;
  }
  // Empty means the option was not given, and the host and port in `o` stand.
  if (!listen.empty()) {
    if (const std::string fault = readListen(listen, o); !fault.empty()) {
      std::cerr << "caza-hall: " << fault << "\n";
      // CLI11 has finished by now, so this fault is printed and given its exit status by hand.
      return 2;
    }
  }
  return std::nullopt;
}

}  // namespace hall
