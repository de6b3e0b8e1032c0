// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: program
// The manual page and the script guide say what the program does: the options --help
// lists, with their arguments, and the commands the script parser knows, in its order;
// host/README.md's table of the layers says what each library may use, as its CMake says.
// Their prose is written by hand; these checks catch a name added, dropped or renamed on
// one side only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "host/present/look.h"
#include "host/present/settings.h"
#include "host/script/script.h"
#include "tests/run_caza.h"

namespace {

std::vector<std::string> linesOf(const std::string& file) {
  std::ifstream in(std::string(CAZA_SOURCE_DIR) + "/" + file);
  EXPECT_TRUE(in) << file;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines of the manual page's section `name`, up to the next.
std::vector<std::string> manualSection(const std::string& name) {
  std::vector<std::string> section;
  bool inside = false;
  for (const std::string& line : linesOf("packaging/caza.6")) {
    if (line.rfind(".SH ", 0) == 0)
      inside = line == ".SH " + name;
    else if (inside)
      section.push_back(line);
  }
  EXPECT_FALSE(section.empty()) << name;
  return section;
}

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// A roff line's words without its escapes for a hyphen: the arguments of a macro such as
// `.BI \-\-data " DIR"` (the macro itself is left out), quoted ones as one.
std::vector<std::string> macroArguments(const std::string& line) {
  const std::string text = std::regex_replace(line, std::regex(R"(\\-)"), "-");
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, started = false;
  for (char c : text.substr(text.find(' ') + 1)) {
    if (c == '"') {
      quoted = !quoted;
      started = true;
    } else if (c == ' ' && !quoted) {
      if (started) words.push_back(word);
      word.clear();
      started = false;
    } else {
      word += c;
      started = true;
    }
  }
  if (started) words.push_back(word);
  return words;
}

// The tags of a section's .TP paragraphs (the line after each .TP), up to the first .PP
// that follows them.
std::vector<std::string> tags(const std::vector<std::string>& section) {
  std::vector<std::string> found;
  for (size_t i = 0; i + 1 < section.size(); ++i) {
    if (section[i] == ".PP" && !found.empty()) break;
    if (section[i] == ".TP") found.push_back(section[i + 1]);
  }
  return found;
}

// What `text` holds between backquotes, in order.
std::vector<std::string> codeSpans(const std::string& text) {
  std::vector<std::string> spans;
  const std::regex code("`([^`]*)`");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), code); it != std::sregex_iterator();
       ++it) {
    spans.push_back((*it)[1]);
  }
  return spans;
}

// Each option and the name of its argument ("" for none).
using Options = std::map<std::string, std::string>;

Options optionsOfTheHelp() {
  const auto run = testing_support::runCazaInEnvironment("LANG=C", "--help");
  EXPECT_EQ(run.exitStatus, 0);
  Options options;
  std::istringstream help(run.output);
  for (std::string line; std::getline(help, line);) {
    if (line.rfind("  -", 0) != 0) continue;
    // "  -h,--help   Show..." or "  --data DIR   Folder...": names, then the argument.
    std::istringstream column(trimmed(line.substr(0, line.find("  ", 2))));
    std::string names, argument;
    column >> names >> argument;
    std::istringstream each(names);
    for (std::string name; std::getline(each, name, ',');) options[name] = argument;
  }
  return options;
}

// Every option of the program is in `document` with the same argument, and it has no other.
void expectTheSameOptions(const Options& document, const Options& program,
                          const std::string& where) {
  for (const auto& [name, argument] : program) {
    const auto found = document.find(name);
    if (found == document.end()) {
      ADD_FAILURE() << name << " is missing from " << where;
    } else {
      EXPECT_EQ(found->second, argument) << name << " in " << where;
    }
  }
  for (const auto& [name, argument] : document) {
    EXPECT_TRUE(program.contains(name)) << where << " has " << name << ", not an option";
  }
}

TEST(Documentation, TheManualPageAndTheGuideDescribeEveryOptionOfTheHelpAndNoOther) {
  const Options program = optionsOfTheHelp();
  ASSERT_GE(program.size(), 12u);
  Options manual;
  for (const std::string& tag : tags(manualSection("OPTIONS"))) {
    // `.BR \-h ", " \-\-help` or `.BI \-\-data " DIR"`.
    std::vector<std::string> names;
    std::string argument;
    for (const std::string& word : macroArguments(tag)) {
      const std::string w = trimmed(word);
      if (w.rfind("-", 0) == 0)
        names.push_back(w);
      else if (w != ",")
        argument = w;
    }
    EXPECT_FALSE(names.empty()) << tag;
    for (const std::string& name : names) manual[name] = argument;
  }
  expectTheSameOptions(manual, program, "the manual's OPTIONS");

  // Nor does any other part of it name an option the program lacks.
  std::string page;
  for (const std::string& line : linesOf("packaging/caza.6")) page += line + "\n";
  page = std::regex_replace(page, std::regex(R"(\\-)"), "-");
  const std::regex option("--[a-z][a-z0-9-]*");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), option);
       it != std::sregex_iterator(); ++it) {
    EXPECT_TRUE(program.contains(it->str())) << it->str() << " is not an option of the program";
  }

  // The guide's table: "| `--help`, `--version` | ..." or "| `--data DIR` | ...", with the
  // short -h left out.
  Options guide;
  bool inside = false;
  for (const std::string& line : linesOf("docs/command-line.md")) {
    if (line.rfind("| Option |", 0) == 0)
      inside = true;
    else if (line.empty())
      inside = false;
    if (!inside || line.rfind("| `", 0) != 0) continue;
    for (const std::string& option : codeSpans(line.substr(1, line.find('|', 1) - 1))) {
      std::istringstream words(option);
      std::string name, argument;
      words >> name >> argument;
      guide[name] = argument;
    }
  }
  Options longOnes = program;
  longOnes.erase("-h");
  expectTheSameOptions(guide, longOnes, "docs/command-line.md");
}

// "wait N", "quit": a command as the documents write it.
std::vector<std::string> commandsOfTheParser() {
  std::vector<std::string> commands;
  for (const host::ScriptCommand& c : host::scriptCommands()) {
    commands.push_back(std::string(c.name) + (*c.argument ? std::string(" ") + c.argument : ""));
  }
  return commands;
}

TEST(Documentation, TheManualPageAndTheGuideListTheParsersCommandsInItsOrder) {
  const std::vector<std::string> parser = commandsOfTheParser();
  ASSERT_GE(parser.size(), 10u);

  std::vector<std::string> manual;
  for (const std::string& tag : tags(manualSection("HEADLESS SCRIPTS"))) {
    // `.BI wait " N"` or `.B quit`.
    std::string command;
    for (const std::string& word : macroArguments(tag)) {
      command += (command.empty() ? "" : " ") + trimmed(word);
    }
    manual.push_back(command);
  }
  EXPECT_EQ(manual, parser);

  // The guide's table: "| `down KEY` / `up KEY` | press / release a key |".
  std::vector<std::string> guide;
  bool inside = false;
  for (const std::string& line : linesOf("docs/scripts-and-recordings.md")) {
    if (line.rfind("## ", 0) == 0) inside = line == "## Headless scripts";
    if (!inside || line.rfind("| `", 0) != 0) continue;
    for (const std::string& command : codeSpans(line.substr(1, line.find('|', 1) - 1))) {
      guide.push_back(command);
    }
  }
  EXPECT_EQ(guide, parser);
}

// The settings, the looks and the scalings, as their tables name them.
std::vector<std::string> settingNames() {
  std::vector<std::string> names;
  for (size_t i = 0; i < host::settingCount; ++i) {
    names.emplace_back(host::settingName(static_cast<host::Setting>(i)));
  }
  return names;
}
template <class Table>
std::vector<std::string> namesOf(const Table& table) {
  std::vector<std::string> names;
  for (const auto& row : table) names.emplace_back(row.name);
  return names;
}

// Every document that lists settings.ini's settings lists the settings' table, in its order,
// and each look and scaling where it names them: a setting or a look added, dropped or
// renamed in the table alone fails here.
TEST(Documentation, TheSettingsLooksAndScalingsAreTheTablesInEveryDocument) {
  // The guide's table: "| `look` | `plain` or `crt` |", one row a setting (the window's
  // place four in one).
  std::vector<std::string> guide;
  std::map<std::string, std::vector<std::string>> guideValues;
  bool inTable = false;
  for (const std::string& line : linesOf("docs/command-line.md")) {
    if (line.rfind("| Setting |", 0) == 0) inTable = true;
    if (!inTable || line.rfind("| `", 0) != 0) continue;
    const size_t split = line.find(" | ", 2);
    const auto names = codeSpans(line.substr(0, split));
    guide.insert(guide.end(), names.begin(), names.end());
    guideValues[names.front()] = codeSpans(line.substr(split));
  }
  EXPECT_EQ(guide, settingNames()) << "docs/command-line.md";
  EXPECT_EQ(guideValues["look"], namesOf(host::looks)) << "docs/command-line.md";
  EXPECT_EQ(guideValues["scaling"], namesOf(host::scalings)) << "docs/command-line.md";

  // The README's list: "one `name=value` line each (`scale`, ... `window-height`), kept".
  std::string readme;
  for (const std::string& line : linesOf("README.md")) readme += line + " ";
  const size_t from = readme.find("line each (");
  ASSERT_NE(from, std::string::npos);
  const auto listed = codeSpans(readme.substr(from, readme.find("), kept", from) - from));
  EXPECT_EQ(listed, settingNames()) << "README.md";

  // The manual's list under settings.ini: ".BR look \" (\" plain \" or \" crt ),".
  std::vector<std::string> manual;
  std::map<std::string, std::vector<std::string>> manualValues;
  bool inList = false;
  for (const std::string& line : manualSection("FILES")) {
    if (line == "line each:") inList = true;
    if (!inList) continue;
    if (line.rfind("A line that cannot", 0) == 0) break;
    if (line.rfind(".BR ", 0) != 0) continue;
    std::vector<std::string> words = macroArguments(line);
    std::string name = words.front();
    if (name.back() == ',' || name.back() == '.') name.pop_back();
    manual.push_back(name);
    for (size_t i = 2; i < words.size(); i += 2) manualValues[name].push_back(words[i]);
  }
  EXPECT_EQ(manual, settingNames()) << "packaging/caza.6";
  EXPECT_EQ(manualValues["look"], namesOf(host::looks)) << "packaging/caza.6";
  EXPECT_EQ(manualValues["scaling"], namesOf(host::scalings)) << "packaging/caza.6";
}

// What each library of the host may use, as the caza_layer(NAME MAY_USE ...) calls of the
// CMakeLists.txt files under host/ say: every build's, the page's and the window's included.
std::map<std::string, std::vector<std::string>> mayUseListsOfTheHost() {
  std::map<std::string, std::vector<std::string>> lists;
  const std::regex call(R"(caza_layer\(\s*([^\s)]+)\s+MAY_USE([^)]*)\))");
  const std::filesystem::path host = std::filesystem::path(CAZA_SOURCE_DIR) / "host";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(host)) {
    if (entry.path().filename() != "CMakeLists.txt") continue;
    std::string text;
    for (const std::string& line :
         linesOf(std::filesystem::relative(entry.path(), CAZA_SOURCE_DIR)))
      text += line + "\n";
    for (auto it = std::sregex_iterator(text.begin(), text.end(), call);
         it != std::sregex_iterator(); ++it) {
      std::istringstream words((*it)[2]);
      std::vector<std::string>& list = lists[(*it)[1]];
      for (std::string word; words >> word;) list.push_back(word);
    }
  }
  return lists;
}

// host/README.md's table of the layers: a row for each library of the host, its last column
// naming in code spans what that library's caza_layer list names, in its order (the notes
// beside them plain text). A library that may use something more, or one more library, said
// on one side only, fails here.
TEST(Documentation, TheHostsTableOfLayersSaysEachLibrarysMayUseList) {
  std::map<std::string, std::vector<std::string>> table;
  bool inTable = false;
  for (const std::string& line : linesOf("host/README.md")) {
    if (line.rfind("| Folder | Library |", 0) == 0) {
      inTable = true;
      continue;
    }
    if (!inTable) continue;
    if (line.rfind("|", 0) != 0) break;
    if (line.rfind("|---", 0) == 0) continue;
    std::vector<std::string> cells;
    std::istringstream row(line.substr(1));
    for (std::string cell; std::getline(row, cell, '|');) cells.push_back(cell);
    ASSERT_EQ(cells.size(), 4u) << line;
    const auto library = codeSpans(cells[1]);
    ASSERT_EQ(library.size(), 1u) << "one library a row: " << line;
    EXPECT_FALSE(table.contains(library.front())) << "two rows: " << library.front();
    table[library.front()] = codeSpans(cells[3]);
  }
  const auto lists = mayUseListsOfTheHost();
  ASSERT_FALSE(lists.empty());
  EXPECT_EQ(table, lists);
}

}  // namespace
