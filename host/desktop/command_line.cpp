// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/desktop/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/desktop/help_text.h"
#include "host/machine/exit_status.h"
#include "host/machine/messages.h"
#include "host/machine/text_wrap.h"
#include "host/machine/utf8_path.h"
#include "host/platform/arguments.h"
#include "host/script/script.h"

namespace desktop {

using host::ExitStatus;
using host::exitStatusHelp;
using host::fail;
using host::keyHelp;
using host::scriptHelp;
using host::tr;
using host::versionText;

namespace {

// Each option shows its argument's name (DIR, FILE, N) and nothing more, so that every
// description starts in the same column; the descriptions say what goes with what.
class HelpFormatter : public CLI::Formatter {
 public:
  std::string make_option_opts(const CLI::Option* option) const override {
    if (option->get_type_size() == 0) return "";
    return " " + host::argumentName(option->get_type_name());
  }
  // A description longer than the terminal's 80 columns goes on under itself.
  std::string make_option_desc(const CLI::Option* option) const override {
    return host::wrapWords(option->get_description(), host::helpColumns - get_column_width());
  }
};

// Gives `app` the translated headings (Usage, OPTIONS...), argument names (DIR, FILE) and
// help flag. Call before any option is added, so that they all join the translated
// "Options" group.
void translateHelp(CLI::App& app) {
  const host::HelpWords words = host::helpWords();
  auto formatter = std::make_shared<HelpFormatter>();
  app.formatter(formatter);
  formatter->label("Usage", words.usage);
  formatter->label("OPTIONS", words.optionsHeading);
  app.option_defaults()->group(words.optionsGroup);
  app.set_help_flag("-h,--help", words.helpFlag);
}

// A check that the option's value is a whole number from `low` to `high`, whose message is
// in the user's language. It adds nothing to the help: the description gives the range.
CLI::Validator wholeNumberFrom(int low, int high) {
  return CLI::Validator(
      [low, high](std::string& text) {
        int value = 0;
        const bool number = CLI::detail::lexical_cast(text, value);
        return host::wholeNumberFault(text, number, value, low, high);
      },
      "");
}

// Our kind of fault for each of the parser's exit codes (an error's name can be its
// option's, so the code tells the kind).
using Fault = host::CommandLineFault;
constexpr std::pair<CLI::ExitCodes, Fault> faultKinds[] = {
    {CLI::ExitCodes::RequiresError, Fault::needsAnother},
    {CLI::ExitCodes::ExcludesError, Fault::excludes},
    {CLI::ExitCodes::RequiredError, Fault::required},
    {CLI::ExitCodes::ValidationError, Fault::invalid},
    {CLI::ExitCodes::ConversionError, Fault::notConverted},
    {CLI::ExitCodes::ArgumentMismatch, Fault::valueCount},
    {CLI::ExitCodes::ExtrasError, Fault::leftOver},
};

Fault faultOf(const CLI::ParseError& error) {
  for (const auto& [code, fault] : faultKinds) {
    if (static_cast<int>(code) == error.get_exit_code()) return fault;
  }
  return Fault::other;
}

// An option naming a file or folder: its text is UTF-8, whatever the system's code page.
template <class Target>
CLI::Option* addPathOption(CLI::App& app, const std::string& name, Target& target,
                           const std::string& description) {
  return app.add_option_function<std::string>(
      name, [&target](const std::string& text) { target = host::pathFromUtf8(text); }, description);
}

// A choice's name, as one of `names`: "" when it is, else why not.
std::string choiceFault(const std::string& text, const std::vector<std::string_view>& names) {
  std::string choices;
  for (const std::string_view name : names) {
    if (name == text) return {};
    choices += (choices.empty() ? "" : ", ") + std::string(name);
  }
  return host::formatMessage(tr("%s is not one of %s"), text.c_str(), choices.c_str());
}

// How the window looks and sounds: each setting the settings' table gives a flag or an
// option, into the settings as their text would take it.
void addWindowOptions(CLI::App& app, host::Settings& o) {
  for (const host::SettingOption& each : host::settingOptions()) {
    const host::Setting setting = each.setting;
    if (!each.argument) {
      const char* value = each.flagSets ? "true" : "false";
      // Taken as it is read, so that of a flag and its opposite the later one holds.
      app.add_flag_callback(
             each.flag, [&o, setting, value] { host::takeSettingText(o, setting, value); },
             tr(each.help))
          ->trigger_on_parse();
      continue;
    }
    CLI::Option* option = app.add_option_function<std::string>(
        each.flag,
        [&o, setting](const std::string& text) { host::takeSettingText(o, setting, text); },
        tr(each.help));
    option->type_name(each.argument);
    const auto names = host::choiceNames(setting);
    if (each.text) {
      option->check(CLI::Validator(
          [setting](std::string& text) {
            return host::settingTextFault(setting, text).value_or(std::string());
          },
          ""));
    } else if (names.empty()) {
      option->check(wholeNumberFrom(each.low, each.high));
    } else {
      option->check(
          CLI::Validator([names](std::string& text) { return choiceFault(text, names); }, ""));
    }
  }
}

// What the help says after the options: the window's keys, the script's lines, the keys'
// names and the exit statuses.
std::string footerText() {
  return host::wrapWords(tr("In the window: F10 the options (kept in settings.ini), F11 or "
                            "Alt+Enter full screen, F12 a screenshot into the pictures folder, "
                            "the media keys the volume; a game pad presses the chosen keys, its "
                            "Guide button opens the options."),
                         host::helpColumns) +
         "\n\n" + scriptHelp() + "\n\n" + keyHelp() + "\n\n" + tr(exitStatusHelp) +
         (CAZA_WINDOW
              ? ""
              : "\n\n" + host::wrapWords(tr("This build has no window (CAZA_WINDOW=OFF): only "
                                            "--headless runs."),
                                         host::helpColumns));
}

}  // namespace

std::optional<int> readCommandLine(int argc, char** argv, Options& o,
                                   const std::function<void(host::Settings&)>& keptSettings) {
  CLI::App app{tr("CAMPEONATO RURAL DE CAZA - a hunting championship for the PC"), "caza"};
  translateHelp(app);
  app.set_version_flag("--version", versionText(CAZA_VERSION),
                       tr("Show the version and the licence, and exit"));
  addPathOption(app, "--data", o.data, tr("Folder holding DEDO.BIN and teclaint.bin"))
      ->type_name("DIR");
  addWindowOptions(app, o.settings);
  auto* save = app.add_flag("--save", o.settings.save,
                            tr("Keep records and keys between runs, whatever the options say"));
  auto* saveDir =
      addPathOption(app, "--save-dir", o.saveDir,
                    tr("Keep them in DIR (implies --save; headless runs save only there)"))
          ->type_name("DIR");
  auto* noSave =
      app.add_flag("--no-save")
          ->description(tr("Keep nothing (the default); undoes a --save or --save-dir before it"));
  bool saveByDefault = false;
  app.add_flag("--save-by-default", saveByDefault,
               tr("Keep them unless the options say not to (as the desktop entry does)"));
  auto* round = app.add_option("--round", o.firstRound,
                               tr("Practice from round N (1-5), kept out of the record table"))
                    ->check(wholeNumberFrom(1, 5))
                    ->type_name("N");
  auto* headless =
      app.add_flag("--headless", o.headless, tr("Run without a window, from a script"));
  auto* script =
      addPathOption(app, "--script", o.script, tr("Script of timed key events (headless)"))
          ->type_name("FILE");
  auto* out =
      addPathOption(app, "--out", o.out, tr("Folder for the snapshots (headless; default: .)"))
          ->type_name("DIR");
  auto* wav =
      addPathOption(app, "--wav", o.wav, tr("Write the speaker's sound to a WAV file (headless)"))
          ->type_name("FILE");
  auto* printHash =
      app.add_flag("--print-hash", o.printHash,
                   tr("Print the final state hash, as recordings check it (headless)"));
  // Remapping the keyboard without a rebuild.
  addPathOption(app, "--keymap", o.keymap, tr("Keyboard map to read in place of teclaint.bin"))
      ->type_name("FILE");
  // Recorded games.
  addPathOption(app, "--record", o.record,
                tr("Record the session into FILE, a script that replays it exactly"))
      ->type_name("FILE");
  auto* replay =
      addPathOption(app, "--replay", o.replay, tr("Play a recording in the window (Esc ends it)"))
          ->type_name("FILE");
  auto* speed = app.add_option("--speed", o.speed, tr("Replay N times faster (1-8)"))
                    ->check(wholeNumberFrom(1, 8))
                    ->type_name("N");
  auto* hallSend = app.add_option_function<std::vector<std::string>>(
                          "--hall-send",
                          [&o](const std::vector<std::string>& files) {
                            for (const std::string& file : files) {
                              o.hallSend.push_back(host::pathFromUtf8(file));
                            }
                          },
                          tr("Send saved recordings to the hall of --hall; print each answer"))
                       ->type_name("FILE");
  auto* resume =
      app.add_flag("--resume", o.resume,
                   tr("Go on with a championship cut short (headless: kept in --save-dir)"));
  app.footer(footerText());
  script->needs(headless);
  headless->needs(script);
  wav->needs(headless);
  printHash->needs(headless);
  replay->excludes(headless);
  speed->needs(replay);
  hallSend->excludes(headless)->excludes(replay)->excludes(round);
  resume->excludes(replay);
  resume->excludes(round);
  const std::vector<std::string> arguments = host::platform::utf8Arguments(argc, argv);
  std::vector<const char*> argumentPointers;
  for (const std::string& argument : arguments) argumentPointers.push_back(argument.c_str());
  const auto parse = [&]() -> std::optional<int> {
    try {
      app.parse(static_cast<int>(argumentPointers.size()), argumentPointers.data());
    } catch (const CLI::Success& e) {
      return app.exit(e);
    } catch (const CLI::ParseError& e) {
      return fail(ExitStatus::badRequest,
                  host::commandLineError(faultOf(e), e.what(), app.remaining()));
    }
    return std::nullopt;
  };
  if (auto status = parse()) return status;
  // A window run starts from the kept settings: read once the command line is known to be
  // right, then read again over them. --save-by-default is the default the settings file
  // may say otherwise of, as it may of any other setting; headless, it keeps nothing.
  if (!o.headless && keptSettings) {
    o.settings = host::Settings{};
    o.settings.save = saveByDefault;
    keptSettings(o.settings);
    if (auto status = parse()) return status;
  }
  // The last of --save, --save-dir and --no-save decides: a wrapper that starts caza with
  // --save lets a --no-save after it undo that. A recording, made or played, starts from the
  // default records and keys whatever the kept settings say.
  if (o.record || o.replay) o.settings.save = false;
  for (const CLI::Option* given : app.parse_order()) {
    if (given == save || given == saveDir) o.settings.save = true;
    if (given == noSave) o.settings.save = false;
  }
  if (out->count() > 0 && !o.headless && !o.replay) {
    return fail(ExitStatus::badRequest,
                host::withHelpHint(tr("--out is for --headless and --replay runs")));
  }
  o.practice = round->count() > 0;
  o.hallGiven = app.get_option("--hall")->count() > 0;
  return std::nullopt;
}

}  // namespace desktop
