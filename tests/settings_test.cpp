// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: unit
// The settings kept between runs: their text read back as written, a line that cannot be
// taken left out with its number while the rest is read, and the file updated whole, each
// program's changes merged into what it holds then.
#include "host/present/settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "host/files/settings_file.h"
#include "host/machine/regular_file.h"
#include "tests/run_caza.h"

namespace {

using host::Settings;

host::Settings unusual() {
  Settings s;
  s.scale = 3;
  s.fullscreen = true;
  s.volume = 40;
  s.mute = true;
  s.focusPause = false;
  s.look = host::Look::Crt;
  s.scaling = host::Scaling::Fill;
  s.vsync = false;
  s.save = true;
  s.windowX = -200;
  s.windowY = 35;
  s.windowWidth = 960;
  s.windowHeight = 720;
  return s;
}

TEST(SettingsText, ReadsBackWhatItWrote) {
  const std::string text = host::settingsText(unusual());
  Settings read;
  EXPECT_TRUE(host::readSettingsText(text, read).empty()) << text;
  EXPECT_EQ(host::settingsText(read), text);
  EXPECT_NE(text, host::settingsText(Settings{})) << "every setting differs from its default";
}

// Each line below the first is bad in its own way: it is left out with its number, and the
// good line after it is still read.
TEST(SettingsText, ABadLineIsLeftOutAndTheRestRead) {
  struct Case {
    const char* line;
    const char* said;  // part of the reason
  } cases[] = {
      {"volume=101", "volume"},     {"volume=-1", "volume"},
      {"volume=50%", "volume"},     {"volume=", "volume"},
      {"scale=13", "scale"},        {"mute=maybe", "mute"},
      {"look=sepia", "plain, crt"}, {"scaling=blurry", "sharp, exact, fill"},
      {"colour=green", "colour"},   {"fullscreen", "name=value"},
      {"[window]", "name=value"},   {"window-width=-5", "window-width"},
      {"\xff\xfe=1", "no setting"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Settings s;
    const std::string text = std::string("# kept\n") + c.line + "\nvolume=30\n";
    const auto faults = host::readSettingsText(text, s);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].line, 2);
    EXPECT_NE(faults[0].reason.find(c.said), std::string::npos) << faults[0].reason;
    EXPECT_EQ(s.volume, 30) << "the line after it";
  }
}

// What other writers of the format write reads too: blanks, quotes, underscores, other
// words for yes and no, Windows' line ends; a setting named twice takes the last.
TEST(SettingsText, TakesTheFormatsOtherWritersUse) {
  Settings s;
  const auto faults = host::readSettingsText(
      "; a comment\r\n  look = \"crt\"  \r\nfocus_pause=off\r\nFULLSCREEN=Yes\nvolume=10\n"
      "volume=20\n\n",
      s);
  EXPECT_TRUE(faults.empty());
  EXPECT_EQ(s.look, host::Look::Crt);
  EXPECT_FALSE(s.focusPause);
  EXPECT_TRUE(s.fullscreen);
  EXPECT_EQ(s.volume, 20);
}

// Every word the format has for yes and for no, in any case, quoted or not, sets a switch
// that held the other value.
TEST(SettingsText, TakesEveryWordForYesAndNo) {
  struct Case {
    const char* word;
    bool yes;
  } cases[] = {
      {"true", true},   {"on", true},   {"yes", true}, {"1", true},  {"ON", true},
      {"false", false}, {"off", false}, {"no", false}, {"0", false}, {"Off", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    Settings s;
    s.fullscreen = s.mute = !c.yes;
    const std::string text = std::string("fullscreen=") + c.word + "\nmute = \"" + c.word + "\"\n";
    EXPECT_TRUE(host::readSettingsText(text, s).empty());
    EXPECT_EQ(s.fullscreen, c.yes);
    EXPECT_EQ(s.mute, c.yes) << "quoted";
  }
}

// Only what the player changed goes into what was kept: a setting of the command line stays
// out.
TEST(SettingsText, OnlyTheChangedSettingsAreTaken) {
  Settings kept;
  const Settings now = unusual();
  host::SettingSet changed;
  changed.set(static_cast<size_t>(host::Setting::volume));
  changed.set(static_cast<size_t>(host::Setting::look));
  host::takeSettings(kept, now, changed);
  Settings expected;
  expected.volume = now.volume;
  expected.look = now.look;
  EXPECT_EQ(host::settingsText(kept), host::settingsText(expected));
}

TEST(SettingsFile, WrittenWholeAndReadWithItsBadLinesNamed) {
  const auto dir = testing_support::scratchDir("settings");
  const auto file = dir / "caza" / host::settingsFileName;
  Settings none;
  EXPECT_TRUE(host::loadSettingsFile(file, none).empty()) << "no file is no problem";
  host::updateSettingsFile(file, unusual(), host::SettingSet().set());  // its folder made
  Settings read;
  EXPECT_TRUE(host::loadSettingsFile(file, read).empty());
  EXPECT_EQ(host::settingsText(read), host::settingsText(unusual()));
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    EXPECT_EQ(entry.path().filename(), host::settingsFileName) << "no temporary file left";
  }
  std::ofstream(file) << "volume=7\nvolume=loud\nmute=true\nmute=\n";
  Settings s;
  const auto said = host::loadSettingsFile(file, s);
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(said[0].rfind(file.string() + ":2: ", 0), 0u) << said[0];
  EXPECT_EQ(said[1].rfind(file.string() + ":4: ", 0), 0u) << said[1];
  EXPECT_EQ(s.volume, 7);
  EXPECT_TRUE(s.mute);
  // A folder in the file's place is no settings file: one line, the defaults.
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  Settings d;
  EXPECT_EQ(host::loadSettingsFile(file, d).size(), 1u);
  EXPECT_THROW(host::updateSettingsFile(file, d, host::SettingSet().set()), std::runtime_error);
}

host::SettingSet only(std::initializer_list<host::Setting> settings) {
  host::SettingSet set;
  for (const host::Setting s : settings) set.set(static_cast<size_t>(s));
  return set;
}

// Two windows started from the same file, and the player editing it by hand meanwhile: each
// update takes only its own program's changes into the file as it is then.
TEST(SettingsFile, EachUpdateMergesItsOwnChangesIntoTheFileAsItIsNow) {
  const auto file = testing_support::scratchDir("settings") / "caza" / host::settingsFileName;
  host::updateSettingsFile(file, unusual(), only({host::Setting::scaling}));
  Settings first, second;
  host::loadSettingsFile(file, first);
  host::loadSettingsFile(file, second);
  first.volume = 30;
  host::updateSettingsFile(file, first, only({host::Setting::volume}));
  {
    std::ofstream edit(file, std::ios::app);
    edit << "focus-pause=false\n";
  }
  second.look = host::Look::Crt;
  host::updateSettingsFile(file, second, only({host::Setting::look}));
  first.mute = true;
  host::updateSettingsFile(file, first, only({host::Setting::mute}));
  Settings read;
  EXPECT_TRUE(host::loadSettingsFile(file, read).empty());
  EXPECT_EQ(read.volume, 30);
  EXPECT_EQ(read.look, host::Look::Crt);
  EXPECT_FALSE(read.focusPause) << "the hand edit";
  EXPECT_TRUE(read.mute);
  EXPECT_EQ(read.scaling, host::Scaling::Fill);
  // What no one chose stays out of the file, to follow the program's defaults.
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str().find("save="), std::string::npos) << text.str();
  EXPECT_EQ(text.str().find("window-x="), std::string::npos) << text.str();
}

// Eight programs updating a setting each at once, three of them killed at random moments
// (mid-write too), and a reader meanwhile: the reader only ever finds a whole file, and each
// program that ran to its end finds its last value kept. What the killed ones left beside
// the file goes at the next start.
TEST(SettingsFile, EightProgramsAtOnceAndKilledOnesLoseNothingOfTheOthers) {
  const auto folder = testing_support::scratchDir("settings") / "caza";
  const auto file = folder / host::settingsFileName;
  Settings first;
  first.vsync = false;
  host::updateSettingsFile(file, first, only({host::Setting::vsync}));
  struct Writer {
    host::Setting setting;
    int Settings::*number;  // nullptr: a yes or no, `flag`
    bool Settings::*flag;
  };
  const std::array<Writer, 8> writers{{
      {host::Setting::volume, &Settings::volume, nullptr},
      {host::Setting::scale, &Settings::scale, nullptr},
      {host::Setting::windowX, &Settings::windowX, nullptr},
      {host::Setting::windowY, &Settings::windowY, nullptr},
      {host::Setting::windowWidth, &Settings::windowWidth, nullptr},
      {host::Setting::windowHeight, &Settings::windowHeight, nullptr},
      {host::Setting::fullscreen, nullptr, &Settings::fullscreen},
      {host::Setting::focusPause, nullptr, &Settings::focusPause},
  }};
  constexpr int updates = 40;
  const auto valueOf = [](int k) { return k % 13; };  // within every number's range
  const auto stop = folder.parent_path() / "stop";
  // The reader: its exit status, the torn reads it met (at most 100).
  const pid_t reader = ::fork();
  ASSERT_GE(reader, 0);
  if (reader == 0) {
    int torn = 0;
    while (!std::filesystem::exists(stop)) {
      std::string text;
      Settings seen;
      if (host::readSmallFile(file, 64 * 1024, text) != host::FileFault::none ||
          !text.starts_with("# caza's settings") || !text.ends_with("\n") ||
          !host::readSettingsText(text, seen).empty()) {
        ++torn;
      }
    }
    ::_exit(std::min(torn, 100));
  }
  std::vector<pid_t> children;
  for (const Writer& w : writers) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Settings now;
      for (int k = 1; k <= updates; ++k) {
        if (w.number) now.*w.number = valueOf(k);
        if (w.flag) now.*w.flag = k % 2 == 1;
        try {
          host::updateSettingsFile(file, now, only({w.setting}));
        } catch (const std::runtime_error&) {
          ::_exit(1);
        }
      }
      ::_exit(0);
    }
    children.push_back(child);
  }
  std::mt19937 random(30);
  constexpr size_t killed = 3;
  for (size_t i = 0; i < killed; ++i) {
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
    ::kill(children[i], SIGKILL);
  }
  for (size_t i = 0; i < children.size(); ++i) {
    int status = 0;
    ASSERT_EQ(::waitpid(children[i], &status, 0), children[i]);
    if (i >= killed) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer " << i;
    }
  }
  std::ofstream(stop) << "";
  int status = 0;
  ASSERT_EQ(::waitpid(reader, &status, 0), reader);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "torn reads: " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  Settings kept;
  EXPECT_TRUE(host::loadSettingsFile(file, kept).empty());
  EXPECT_FALSE(kept.vsync) << "the first update, made before them all";
  for (size_t i = killed; i < writers.size(); ++i) {
    const Writer& w = writers[i];
    if (w.number) {
      EXPECT_EQ(kept.*w.number, valueOf(updates)) << "writer " << i;
    } else {
      EXPECT_EQ(kept.*w.flag, updates % 2 == 1) << "writer " << i;
    }
  }
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    EXPECT_EQ(entry.path().filename().string().find(".new"), std::string::npos)
        << entry.path() << " left";
  }
}

// A file that cannot be read as settings (too large to be one) is never written over, and
// temporary files a killed program left are gone once a program has read the file.
TEST(SettingsFile, WhatCannotBeReadIsKeptAndLeftoversAreRemoved) {
  const auto folder = testing_support::scratchDir("settings") / "caza";
  std::filesystem::create_directories(folder);
  const auto file = folder / host::settingsFileName;
  const std::string large(100 * 1024, '#');
  std::ofstream(file) << large;
  EXPECT_THROW(host::updateSettingsFile(file, unusual(), only({host::Setting::volume})),
               std::runtime_error);
  EXPECT_EQ(std::filesystem::file_size(file), large.size());
  std::filesystem::remove(file);
  for (const char* left : {"settings.ini.new-a1B2c3", "settings.ini.new"}) {
    std::ofstream(folder / left) << "volume=5\n";
  }
  std::ofstream(folder / "settings.ini.new-mine.txt") << "not ours\n";
  Settings s;
  host::loadSettingsFile(file, s);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"settings.ini.new-mine.txt"}));
}

// A file size limit (ulimit -f) stops the writing as a full disk does: the update fails with
// its reason, and neither the file nor a temporary one is left half-written. In a child, so
// that the limit is its alone.
TEST(SettingsFile, AFileSizeLimitLeavesTheFileAsItWas) {
  const auto folder = testing_support::scratchDir("settings") / "caza";
  const auto file = folder / host::settingsFileName;
  host::updateSettingsFile(file, Settings{}, only({host::Setting::volume}));
  const std::string before = std::to_string(std::filesystem::file_size(file));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{16, 16};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    try {
      host::updateSettingsFile(file, unusual(), host::SettingSet().set());
    } catch (const std::runtime_error&) {
      ::_exit(0);
    }
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the update said nothing";
  EXPECT_EQ(std::to_string(std::filesystem::file_size(file)), before);
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == host::settingsFileName || name.ends_with(".lock")) << name << " left";
  }
}

}  // namespace
