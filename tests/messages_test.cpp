// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: program
// The program's own messages: English, or Spanish where the locale says Spanish, and a
// --help whose columns hold in both.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/run_caza.h"

using testing_support::runCazaInEnvironment;
using testing_support::runToolInEnvironment;

namespace {

struct LocaleCase {
  // One or more NAME=value settings separated by spaces, so that a case can set variables that
  // override one another.
  std::string environment;
  bool spanish;
};

// Spanish locales need not be installed: their language is still the user's.
const std::vector<LocaleCase> locales{
    {"LANG=C", false},
    {"LANG=en_US.UTF-8", false},
    {"LANG=fr_FR.UTF-8", false},  // no French catalog: English
    {"LANG=es_ES.UTF-8", true},
    {"LANG=es_AR.UTF-8", true},
    {"LANG=C.UTF-8 LC_MESSAGES=es_ES.UTF-8", true},
    {"LC_ALL=C.UTF-8 LANGUAGE=es", true},
    {"LANG=es_ES.UTF-8 LC_ALL=C", false},  // LC_ALL wins, and C ignores LANGUAGE
    {"LC_ALL=C LANGUAGE=es", false},
};

// Each locale is tried on three kinds of text: normal output, an error that carries the system's
// reason, and an error in an option's value. A message left untranslated in one of them fails by
// itself.
TEST(Messages, FollowTheLocale) {
  for (const auto& c : locales) {
    const auto version = runCazaInEnvironment(c.environment, "--version");
    EXPECT_EQ(version.exitStatus, 0) << c.environment;
    // rfind with position 0 can only match at the very start, so this asks whether the output
    // begins with the version line.
    EXPECT_EQ(version.output.rfind("caza 0.1.0\n", 0), 0u) << c.environment << version.output;
    const char* copyright = c.spanish ? "Copyright (C) 2026 Los desarrolladores de caza\n"
                                      : "Copyright (C) 2026 The caza developers\n";
    EXPECT_NE(version.output.find(copyright), std::string::npos) << c.environment;
    EXPECT_NE(version.output.find("GPL-3.0-or-later <https://gnu.org/licenses/gpl.html>"),
              std::string::npos);

    // --headless is given its --script, so the command line is accepted and the run gets as far as
    // opening the file.
    const auto error = runCazaInEnvironment(c.environment, "--headless --script /no/such");
    EXPECT_EQ(error.exitStatus, 2) << c.environment;
    EXPECT_EQ(error.errors,
              c.spanish
                  ? "caza: no se puede leer el guion /no/such: no existe ese archivo o carpeta\n"
                  : "caza: cannot read the script /no/such: there is no such file or folder\n")
        << c.environment;

    const auto range = runCazaInEnvironment(c.environment, "--scale 13");
    EXPECT_EQ(range.exitStatus, 2) << c.environment;
    EXPECT_NE(range.errors.find(c.spanish ? "13 no es un número entero de 1 a 12"
                                          : "13 is not a whole number from 1 to 12"),
              std::string::npos)
        << c.environment << ": " << range.errors;
  }
}

TEST(Messages, CommandLineErrorsAreOneLineOfOursInEachLanguage) {
  struct Case {
    std::string args, english, spanish;
  };
  // Each case breaks one rule only. In the last, 3 and 4 are both within 1 to 12, so the
  // repetition alone is reported; in "--Data here" the capital makes the option unknown, and its
  // would-be value is left over with it.
  const std::vector<Case> cases{
      {"--bogus", "unexpected on the command line: --bogus",
       "sobra en la línea de órdenes: --bogus"},
      {"--Data here", "unexpected on the command line: --Data here",
       "sobra en la línea de órdenes: --Data here"},
      {"--headless", "--headless needs --script", "--headless necesita --script"},
      {"--speed 2", "--speed needs --replay", "--speed necesita --replay"},
      {"--replay a --headless --script b", "--headless cannot go with --replay",
       "--headless no puede ir con --replay"},
      {"--scale 13", "--scale: 13 is not a whole number from 1 to 12",
       "--scale: 13 no es un número entero de 1 a 12"},
      {"--fullscreen=maybe", "--fullscreen does not take the value maybe",
       "--fullscreen no admite el valor maybe"},
      {"--data", "--data needs a value", "--data necesita un valor"},
      {"--scale 3 --scale 4", "--scale is given more than once", "--scale aparece más de una vez"},
  };
  for (const auto& c : cases) {
    const auto english = runCazaInEnvironment("LANG=C", c.args);
    EXPECT_EQ(english.exitStatus, 2) << c.args;
    // The whole error text is compared, so a second line, a missing prefix or a missing hint fails
    // as well as a wrong wording.
    EXPECT_EQ(english.errors, "caza: " + c.english + " (see caza --help)\n") << c.args;
    const auto spanish = runCazaInEnvironment("LANG=es_ES.UTF-8", c.args);
    EXPECT_EQ(spanish.exitStatus, 2) << c.args;
    EXPECT_EQ(spanish.errors, "caza: " + c.spanish + " (véase caza --help)\n") << c.args;
  }
}

size_t characters(const std::string& utf8) {
  size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a character counts once,
  // at its first byte. "línea" is six bytes: í is C3 AD, C3 counts and AD does not, which gives 5.
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

// A terminal's 80 columns, counted in characters: a Spanish line with accents is as wide as
// it shows.
void expectEightyColumns(const std::string& text, const std::string& what) {
  // getline drops the newline, so it takes no column, and a last line without one is still
  // measured.
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(characters(line), 80u) << what << ": " << line;
  }
}

// A file that cannot be opened is named with the reason, in the user's language.
TEST(Messages, AFileThatCannotBeOpenedSaysWhy) {
  struct Case {
    std::string args, english, spanish;
  };
  const std::vector<Case> cases{
      {"--data /nonexistent",
       "cannot open the file DEDO.BIN (/nonexistent/DEDO.BIN): there is no such file or folder",
       "no se puede abrir el archivo DEDO.BIN (/nonexistent/DEDO.BIN): no existe ese archivo o "
       "carpeta"},
      {"--keymap /nonexistent",
       "cannot read the keyboard map /nonexistent: there is no such file or folder",
       "no se puede leer el mapa de teclado /nonexistent: no existe ese archivo o carpeta"},
  };
  // The folder and the file's name are joined as the system joins them.
  const auto withSlashes = [](std::string text) {
    // Only the program's real output goes through this; the expected texts are already written
    // with forward slashes. The text is a copy, so the run's own record stays as it was.
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
  };
  for (const auto& c : cases) {
    EXPECT_EQ(withSlashes(runCazaInEnvironment("LANG=C", c.args).errors),
              "caza: " + c.english + "\n");
    EXPECT_EQ(withSlashes(runCazaInEnvironment("LANG=es_ES.UTF-8", c.args).errors),
              "caza: " + c.spanish + "\n");
  }
  // caza-keymap, given the wrong arguments, says so in one line as caza does.
  const auto keymap = runToolInEnvironment("caza-keymap", "LANG=C", "only-one");
  EXPECT_EQ(keymap.exitStatus, 2);
  EXPECT_EQ(keymap.errors,
            "caza-keymap: it takes a map and the file to write (see caza-keymap --help)\n");
}

TEST(Messages, EveryProgramsHelpFitsEightyColumnsInEachLanguage) {
  for (const char* environment : {"LANG=C", "LANG=es_ES.UTF-8"}) {
    const auto caza = runCazaInEnvironment(environment, "--help");
    EXPECT_EQ(caza.exitStatus, 0);
    // The width check passes on empty text, so a lower bound on the size makes sure there is a
    // real help page to measure.
    EXPECT_GT(caza.output.size(), 4000u) << environment;
    expectEightyColumns(caza.output, std::string(environment) + " caza --help");
    const auto keymap = runToolInEnvironment("caza-keymap", environment, "--help");
    EXPECT_EQ(keymap.exitStatus, 0);
    expectEightyColumns(keymap.output, std::string(environment) + " caza-keymap --help");
  }
  // caza-hall may be absent from the build folder; the test then ends here, with the checks above
  // still counting.
  if (!std::filesystem::exists(testing_support::buildDir() / "caza-hall")) return;
  // The empty command asks for the program's own help, the others for that of each subcommand.
  for (const char* command : {"", "serve", "hide", "unhide", "export", "import"}) {
    const auto hall = runToolInEnvironment("caza-hall", "LANG=C", std::string(command) + " --help");
    EXPECT_EQ(hall.exitStatus, 0) << command;
    expectEightyColumns(hall.output, std::string("caza-hall ") + command + " --help");
  }
}

TEST(Messages, HelpNamesTheArgumentsAndKeepsItsColumnsInEachLanguage) {
  for (const bool spanish : {false, true}) {
    const char* environment = spanish ? "LANG=es_ES.UTF-8" : "LANG=C";
    const auto run = runCazaInEnvironment(environment, "--help");
    EXPECT_EQ(run.exitStatus, 0);
    // The space after the word makes it match whole: "DIR " would not be found in a longer word
    // that starts with DIR.
    const std::string dir = spanish ? "CARPETA " : "DIR ", file = spanish ? "ARCHIVO " : "FILE ";
    for (const std::string& option :
         {"--data " + dir, std::string("--scale N "), std::string("--round N "), "--script " + file,
          "--out " + dir, "--wav " + file, "--keymap " + file}) {
      EXPECT_NE(run.output.find("  " + option), std::string::npos) << environment << ": " << option;
    }
    int optionLines = 0;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
      // Lines that do not begin with two spaces and a dash, such as headings and continued
      // descriptions, are passed over.
      if (line.rfind("  -", 0) != 0) continue;
      // Every option's description starts in the same column, on the option's own line.
      ++optionLines;
      // This has to stop the test, because line[30] below needs at least 31 bytes.
      ASSERT_GT(line.size(), 30u) << environment << ": " << line;
      // Bytes 28 and 29 are the gap and byte 30 starts the description, so the indent, option and
      // argument share the first 28. Bytes serve as columns here because the options and argument
      // words are plain ASCII in both languages; accents come only after them.
      EXPECT_EQ(line.substr(28, 2), "  ") << environment << ": " << line;
      EXPECT_NE(line[30], ' ') << environment << ": " << line;
    }
    // Without a minimum, help in which no line looked like an option would pass the loop
    // unchecked.
    EXPECT_GE(optionLines, 12) << environment;
  }
}

}  // namespace
