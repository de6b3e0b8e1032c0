// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: program
// Files the program is pointed at that are not what they should be: data files that are
// folders, FIFOs, devices or huge; scripts that are no plain files; snapshot names already taken by
// symbolic links; script lines full of control bytes. Each is refused at once with one plain line,
// or handled.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <vector>

#include "tests/run_caza.h"
#include "tests/save_scripts.h"

using testing_support::buildDir;
using testing_support::exitStatusOf;
using testing_support::runCaza;
using testing_support::scratchDir;

namespace {

struct TimedRun {
  int exitStatus = -1;
  std::string errors;
  double seconds = 0;
};

// Runs caza with `args` under a time limit, so that a program that blocks shows as a
// failure (status 124) instead of hanging the tests. `shell` comes first in the same shell
// (a limit to set, say). `limits` are shell commands run first in a shell of their own that
// then becomes the program: they bind it alone, and its messages reach their file through a
// pipe, which they leave alone (a file size limit of 0, say).
TimedRun runWithin(int limitSeconds, const std::string& args, const std::string& program = "caza",
                   const std::string& shell = "", const std::string& limits = "") {
  const auto errFile = scratchDir("err") / "stderr.txt";
  const std::string limited =
      "bash -c 'set -o pipefail; (" + limits + "; exec \"$@\" 2>&1 >/dev/null) | cat >&2' bash ";
  const std::string command = shell + "LC_ALL=C timeout " + std::to_string(limitSeconds) + " " +
                              (limits.empty() ? "" : limited) + "'" +
                              (buildDir() / program).string() + "' " + args + " >/dev/null 2>'" +
                              errFile.string() + "'";
  const auto start = std::chrono::steady_clock::now();
  const int raw = std::system(command.c_str());
  TimedRun run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.exitStatus = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  std::ifstream in(errFile);
  std::stringstream text;
  text << in.rdbuf();
  run.errors = text.str();
  return run;
}

std::string quoted(const std::filesystem::path& p) {
  return "'" + p.string() + "'";
}

std::string slurp(const std::filesystem::path& f) {
  std::ifstream in(f, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// `run`: a TimedRun, or a testing_support::Run.
template <typename AnyRun>
void expectOneLine(const AnyRun& run, const std::string& part, const std::string& name) {
  EXPECT_NE(run.errors.find(part), std::string::npos) << name << ": " << run.errors;
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1)
      << name << ": " << run.errors;
}

std::filesystem::path scriptFile(const std::string& text) {
  const auto f = scratchDir("script") / "script.txt";
  std::ofstream(f, std::ios::binary) << text;
  return f;
}

struct OddDataFile {
  std::string name;
  std::function<void(const std::filesystem::path&)> make;  // makes DEDO.BIN
  int status;
  std::string messagePart;  // empty: no message at all
};

TEST(HostileInput, ADataFileThatIsNoPlainFileOrIsHugeIsDealtWithAtOnce) {
  constexpr int gigabytes2 = 2;
  const std::vector<OddDataFile> cases{
      {"a folder", [](const auto& f) { std::filesystem::create_directory(f); }, 1,
       "DEDO.BIN is not a regular file"},
      {"a FIFO", [](const auto& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, 1,
       "DEDO.BIN is not a regular file"},
      {"a link to /dev/zero",
       [](const auto& f) { std::filesystem::create_symlink("/dev/zero", f); }, 1,
       "DEDO.BIN is not a regular file"},
      {"2 GB of nothing",
       [](const auto& f) {
         std::ofstream{f};
         std::filesystem::resize_file(f, uintmax_t{gigabytes2} << 30);
       },
       1, "DEDO.BIN is not a load file"},
      {"the good file with 2 GB after it",
       [](const auto& f) {
         std::filesystem::copy_file(buildDir() / "DEDO.BIN", f);
         std::filesystem::resize_file(f, uintmax_t{gigabytes2} << 30);
       },
       0, ""},
  };
  const auto script = scriptFile("# nothing\n");
  for (const auto& c : cases) {
    const auto data = scratchDir("data");
    std::filesystem::copy_file(buildDir() / "teclaint.bin", data / "teclaint.bin");
    c.make(data / "DEDO.BIN");
    const auto run =
        runWithin(20, "--data " + quoted(data) + " --headless --script " + quoted(script));
    EXPECT_EQ(run.exitStatus, c.status) << c.name << ": " << run.errors;
    EXPECT_LT(run.seconds, 5.0) << c.name;
    if (c.messagePart.empty()) {
      EXPECT_EQ(run.errors, "") << c.name;
    } else {
      EXPECT_NE(run.errors.find(c.messagePart), std::string::npos) << c.name << ": " << run.errors;
      EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << c.name;
    }
    std::filesystem::remove_all(data);
  }
}

// A script is read through once to check it, then again as it runs: only a regular file can
// be, so a folder, a FIFO (which would also wait for a writer) or a device is refused.
TEST(HostileInput, AScriptThatIsNoPlainFileIsRefusedAtOnce) {
  const std::vector<std::pair<std::string, std::function<void(const std::filesystem::path&)>>>
      cases{
          {"a folder", [](const auto& f) { std::filesystem::create_directory(f); }},
          {"a FIFO", [](const auto& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
          {"a link to /dev/zero",
           [](const auto& f) { std::filesystem::create_symlink("/dev/zero", f); }},
      };
  for (const auto& [name, make] : cases) {
    const auto script = scratchDir("odd-script") / "game.script";
    make(script);
    const auto wav = script.parent_path() / "sound.wav";
    const auto run = runWithin(20, "--headless --script " + quoted(script) + " --out " +
                                       quoted(script.parent_path()) + " --wav " + quoted(wav));
    EXPECT_EQ(run.exitStatus, 2) << name << ": " << run.errors;
    EXPECT_LT(run.seconds, 5.0) << name;
    EXPECT_NE(run.errors.find("is not a regular file"), std::string::npos) << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_FALSE(std::filesystem::exists(wav)) << name;
  }
}

TEST(HostileInput, ASnapshotNeverWritesThroughASymbolicLinkInTheOutputFolder) {
  const auto victim = scratchDir("victim") / "precious.txt";
  std::ofstream(victim) << "keep me\n";
  for (const char* taken : {"menu.json", "menu.png", "menu.txt"}) {
    for (const bool dangling : {false, true}) {
      const auto out = scratchDir("out");
      const auto target = dangling ? victim.parent_path() / "not-yet" : victim;
      std::filesystem::create_symlink(target, out / taken);
      const auto run =
          runWithin(20, "--headless --script " + quoted(scriptFile("wait 2\nsnap menu\n")) +
                            " --out " + quoted(out));
      EXPECT_EQ(run.exitStatus, 1) << taken;
      EXPECT_NE(run.errors.find("symbolic link"), std::string::npos) << run.errors;
      EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
      EXPECT_FALSE(std::filesystem::exists(victim.parent_path() / "not-yet")) << taken;
    }
  }
  std::ifstream in(victim);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "keep me");
}

TEST(HostileInput, AScriptErrorQuotesAShortPrintableExcerptOfTheLine) {
  const std::string longest(4000, 'x');  // a line just within the limit
  const std::vector<std::pair<std::string, std::string>> cases{
      {"down \x1b[2J\x1b]0;title\x07", "unknown key '\\x1B[2J\\x1B]0;title\\x07'"},
      {std::string("snap a\0b", 8), "not 'a\\x00b'"},
      {"frob\xff\xfe", "unknown command 'frob\\xFF\\xFE'"},
      {"type caf\xe2\x82\xac", "cannot type the character '\\xE2\\x82\\xAC'"},
      {"wait " + longest, "not '" + std::string(40, 'x') + "...'"},
      {longest, "unknown command '" + std::string(40, 'x') + "...'"},
  };
  for (const auto& [line, quote] : cases) {
    const auto run = runCaza(line + "\n");
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.errors.find(quote), std::string::npos) << run.errors.substr(0, 300);
    EXPECT_LT(run.errors.size(), 400u);
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1);
    const bool printable = std::all_of(run.errors.begin(), run.errors.end(), [](char c) {
      return c == '\n' || (c >= 0x20 && c <= 0x7E);
    });
    EXPECT_TRUE(printable) << run.errors.substr(0, 300);
  }
}

// The save folder of --save-dir in a bad way: the file itself damaged with bytes a terminal
// obeys, or nothing; temporary names taken by a link, a FIFO or a killed run's file; no room;
// no lock to be had. The game plays on, each fault is told once in one printable line with
// its reason, and no temporary file is left behind.
struct SaveFolderFault {
  std::string name;
  std::function<void(const std::filesystem::path& folder)> make;
  std::string limits;            // run before caza, in its shell
  std::string messagePart;       // empty: no message at all
  bool saved;                    // the two records are in the file afterwards
  bool rootOnlyReadsIt = false;  // no fault to the superuser, who may write anywhere
};

TEST(HostileInput, ASaveFolderInABadWayIsToldOnceAndLeftClean) {
  const auto victim = scratchDir("victim") / "precious.txt";
  std::ofstream(victim) << "keep me\n";
  const auto put = [](const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  };
  const std::vector<SaveFolderFault> cases{
      {"a save with escape sequences",
       [&](const auto& d) { put(d / "records-and-keys.txt", "\x1b]0;owned\x07\x1b[2J\n"); }, "",
       "(line 1 '\\x1B]0;owned\\x07\\x1B[2J': not a caza save file)", true},
      {"an empty save", [&](const auto& d) { put(d / "records-and-keys.txt", ""); }, "",
       "is damaged (empty)", true},
      {"a link at the old temporary name",
       [&](const auto& d) {
         std::filesystem::create_symlink(victim, d / "records-and-keys.txt.new");
       },
       "", "", true},
      {"a FIFO at the old temporary name",
       [](const auto& d) {
         ASSERT_EQ(::mkfifo((d / "records-and-keys.txt.new").c_str(), 0600), 0);
       },
       "", "", true},
      {"a killed run's temporary file",
       [&](const auto& d) { put(d / "records-and-keys.txt.new-a1B2c3", "caza-save 1\n"); }, "", "",
       true},
      {"no room for the file", [](const auto&) {}, "ulimit -f 0", "File too large", false},
      {"a folder where the lock goes",
       [](const auto& d) { std::filesystem::create_directory(d / "records-and-keys.txt.lock"); },
       "", "Is a directory", false},
      {"a read-only folder",
       [](const auto& d) { std::filesystem::permissions(d, std::filesystem::perms(0555)); }, "",
       "Permission denied", false, true},
  };
  testing_support::SaveScript script;
  script.championship("Ana").championship("Bea");
  const auto scriptPath = scriptFile(script.text());
  for (const auto& c : cases) {
    if (c.rootOnlyReadsIt && ::geteuid() == 0) continue;
    const auto folder = scratchDir("save");
    c.make(folder);
    const auto run =
        runWithin(20, "--headless --script " + quoted(scriptPath) + " --save-dir " + quoted(folder),
                  "caza", "", c.limits);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    EXPECT_EQ(run.exitStatus, 0) << c.name << ": " << run.errors;
    if (c.messagePart.empty()) {
      EXPECT_EQ(run.errors, "") << c.name;
    } else {
      EXPECT_NE(run.errors.find(c.messagePart), std::string::npos) << c.name << ": " << run.errors;
      EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1)
          << c.name << ": " << run.errors;
      EXPECT_TRUE(std::all_of(run.errors.begin(), run.errors.end(), [](char ch) {
        return ch == '\n' || (ch >= 0x20 && ch <= 0x7E);
      })) << c.name;
    }
    std::ifstream in(folder / "records-and-keys.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().find(" Ana\n") != std::string::npos &&
                  text.str().find(" Bea\n") != std::string::npos,
              c.saved)
        << c.name << ": " << text.str();
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      EXPECT_EQ(entry.path().filename().string().find(".new"), std::string::npos)
          << c.name << ": " << entry.path() << " is left behind";
    }
  }
  std::ifstream in(victim);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "keep me");
}

// A recording or a keyboard map is a file from anyone: what it names, how long its lines
// are, how long it plays and what it is must never make the program read, keep or run
// without end (the time limit turns a hang into status 124). Each row makes its files in
// `dir` and gives the arguments.
struct Untrusted {
  std::string name;
  std::function<std::string(const std::filesystem::path& dir)> make;
  int status;
  std::string messagePart;
  std::string program = "caza";
};

std::string headless(const std::filesystem::path& script) {
  return "--headless --script " + quoted(script) + " --out " + quoted(script.parent_path());
}

std::filesystem::path writeFile(const std::filesystem::path& f, const std::string& text) {
  std::ofstream(f, std::ios::binary) << text;
  return f;
}

// A recording with one header line, and the end.
std::function<std::string(const std::filesystem::path&)> recordingWith(const std::string& line) {
  return [line](const auto& dir) {
    return headless(writeFile(dir / "r.caza", "# caza recording 1\n" + line + "\nend\n"));
  };
}

std::function<std::string(const std::filesystem::path&)> scriptOf(const std::string& text) {
  return [text](const auto& dir) { return headless(writeFile(dir / "s.txt", text)); };
}

// The temporary files of a save that never ended (the program killed while it wrote one)
// go as the next program starts, whether or not it saves anything: its own names only, a
// link among them removed and not followed.
TEST(HostileInput, AKilledSavesTemporaryFilesGoAtTheNextStart) {
  const auto victim = scratchDir("victim") / "precious.txt";
  std::ofstream(victim) << "keep me\n";
  const auto folder = scratchDir("save");
  const std::vector<std::string> leftovers{"records-and-keys.txt.new-a1B2c3",
                                           "records-and-keys.txt.new-Zz9_x0",
                                           "records-and-keys.txt.new"};
  const std::vector<std::string> others{"records-and-keys.txt.new-a1B2c3d", "notes.txt.new-a1B2c3",
                                        "records-and-keys.txt.damaged"};
  for (const auto& name : others) writeFile(folder / name, "mine\n");
  writeFile(folder / leftovers[0], "caza-save 1\n");
  writeFile(folder / leftovers[1], "");
  std::filesystem::create_symlink(victim, folder / leftovers[2]);
  const auto run =
      runWithin(20, headless(scriptFile("wait 2\n")) + " --save-dir " + quoted(folder));
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  for (const auto& name : leftovers) {
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(folder / name))) << name;
  }
  for (const auto& name : others) EXPECT_EQ(slurp(folder / name), "mine\n") << name;
  EXPECT_EQ(slurp(victim), "keep me\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "records-and-keys.txt")) << "nothing to save";
}

TEST(HostileInput, AnUntrustedRecordingOrKeyboardMapIsRefusedAtOnce) {
  const std::string ok = "";  // the run ends well, and says nothing
  constexpr size_t megabytes8 = 8 << 20;
  const std::string names = "'# data' names DEDO.BIN or teclaint.bin, not ";
  const std::vector<Untrusted> cases{
      {"a data line naming a device", recordingWith("# data /dev/zero 0000000000000000"), 2,
       "r.caza:2: " + names + "'/dev/zero'"},
      {"a data line climbing out of the data folder",
       recordingWith("# data ../../etc/passwd 0000000000000000"), 2, names + "'../../etc/passwd'"},
      {"a data line with terminal escapes", recordingWith("# data \x1b]0;x\x07 0000000000000000"),
       2, names + "'\\x1B]0;x\\x07'"},
      {"a text line of 8 MB", scriptOf("text " + std::string(megabytes8, 'x') + "\n"), 2,
       "s.txt:1: the line is longer than 4096 bytes"},
      {"8 MB with no newline", scriptOf(std::string(megabytes8, '\0')), 2,
       "s.txt:1: the line is longer than 4096 bytes"},
      {"a line too long after the header",
       [](const auto& dir) {
         return headless(writeFile(dir / "r.caza",
                                   "# caza recording 1\n# " + std::string(5000, 'x') + "\nend\n"));
       },
       2, "r.caza:2: the line is longer than 4096 bytes"},
      {"a line of 4096 bytes", scriptOf("#" + std::string(4095, 'x') + "\nwait 1\n"), 0, ok},
      {"a line of 4097 bytes", scriptOf("wait 1\n#" + std::string(4096, 'x') + "\n"), 2,
       "s.txt:2: the line is longer than 4096 bytes"},
      {"a unit 39 hours of replay away", scriptOf("wait 1\nat 1099511627776\n"), 2,
       "s.txt:2: the script runs past 100 hours of game time"},
      {"waits adding up past 100 hours", scriptOf("wait 6000000\nwait 1\nwait 600000\n"), 2,
       "s.txt:3: the script runs past 100 hours of game time"},
      {"a recording past 100 hours", recordingWith("# round 1\nat 200000000\nat 300000000\n"), 2,
       "r.caza:4: the script runs past 100 hours"},
      {"--record onto the script it plays",
       [](const auto& dir) {
         const auto script = writeFile(dir / "s.txt", "wait 1\n");
         return headless(script) + " --record " + quoted(script);
       },
       2, "would write over the script it plays"},
      {"--record onto a link to the script",
       [](const auto& dir) {
         const auto script = writeFile(dir / "s.txt", "wait 1\n");
         std::filesystem::create_symlink(script, dir / "link.caza");
         return headless(script) + " --record " + quoted(dir / "link.caza");
       },
       2, "would write over the script it plays"},
      {"--keymap /dev/zero",
       [](const auto& dir) {
         return headless(writeFile(dir / "s.txt", "wait 1\n")) + " --keymap /dev/zero";
       },
       1, "the keyboard map /dev/zero is not a regular file"},
      {"--keymap a FIFO",
       [](const auto& dir) {
         EXPECT_EQ(::mkfifo((dir / "map").c_str(), 0600), 0);
         return headless(writeFile(dir / "s.txt", "wait 1\n")) + " --keymap " + quoted(dir / "map");
       },
       1, "map is not a regular file"},
      {"--keymap of 1 MB of comment",
       [](const auto& dir) {
         const auto map = writeFile(dir / "map", std::string(1 << 20, '#'));
         return headless(writeFile(dir / "s.txt", "wait 1\n")) + " --keymap " + quoted(map);
       },
       1, "map is larger than 64 KB"},
      {"caza-keymap on /dev/zero",
       [](const auto& dir) { return "/dev/zero " + quoted(dir / "out.bin"); }, 1,
       "caza-keymap: the keyboard map /dev/zero is not a regular file", "caza-keymap"},
      {"caza-keymap on a FIFO",
       [](const auto& dir) {
         EXPECT_EQ(::mkfifo((dir / "map").c_str(), 0600), 0);
         return quoted(dir / "map") + " " + quoted(dir / "out.bin");
       },
       1, "map is not a regular file", "caza-keymap"},
  };
  for (const auto& c : cases) {
    const auto dir = scratchDir("untrusted");
    const auto run = runWithin(20, c.make(dir), c.program);
    EXPECT_EQ(run.exitStatus, c.status) << c.name << ": " << run.errors.substr(0, 300);
    if (c.messagePart.empty()) {
      EXPECT_EQ(run.errors, "") << c.name;
      continue;
    }
    EXPECT_NE(run.errors.find(c.messagePart), std::string::npos) << c.name << ": " << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << c.name;
    EXPECT_TRUE(std::all_of(run.errors.begin(), run.errors.end(), [](char ch) {
      return ch == '\n' || (ch >= 0x20 && ch <= 0x7E);
    })) << c.name;
  }
}

// The run reads the script a second time as it plays: a script cut, rewritten or replaced
// under it ends the run with a plain message, where it used to wait for lines that never
// came. One script is read in many pieces as it plays; the other is read whole at once and
// then waits for hours of game time, so that only looking at the file again (between pieces,
// or as the run ends) can find the change.
TEST(HostileInput, AScriptThatChangesWhileItPlaysEndsTheRun) {
  std::string manyActions = "wait 2\nstate started\n";
  // Some 76 hours of game time, with an action (a key with no scan code) at each step,
  // as a recording has its checks.
  for (int i = 0; i < 5000; ++i) manyActions += "wait 1000\nhid 0\n";
  const std::vector<std::pair<std::string, std::string>> scripts{
      {"many actions", manyActions},
      // Some nine hours: under a second to play in a normal build, about a quarter of a
      // minute with the sanitizers, well within the test's time limit either way.
      {"one long wait", "wait 2\nstate started\nwait 600000\n"},
  };
  const std::vector<std::pair<std::string, std::function<void(const std::filesystem::path&)>>>
      changes{
          {"cut to nothing", [](const auto& f) { std::filesystem::resize_file(f, 0); }},
          {"rewritten", [](const auto& f) { std::ofstream(f, std::ios::app) << "wait 1\n"; }},
          {"replaced by the same text",
           [](const auto& f) {
             const auto other = f.parent_path() / "other.txt";
             std::filesystem::copy_file(f, other);
             std::filesystem::rename(other, f);
           }},
      };
  for (const auto& [scriptName, text] : scripts) {
    for (const auto& [changeName, change] : changes) {
      const std::string name = scriptName + ", " + changeName;
      const auto dir = scratchDir("changing");
      const auto script = writeFile(dir / "s.txt", text);
      const auto errFile = dir / "stderr.txt";
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        const std::string caza = (buildDir() / "caza").string();
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(err, 2);
        ::execl("/usr/bin/timeout", "timeout", "60", caza.c_str(), "--headless", "--script",
                script.c_str(), "--out", dir.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
      }
      // Changed once the run has begun to play it.
      for (int i = 0; i < 400 && !std::filesystem::exists(dir / "started.json"); ++i) {
        ::usleep(50'000);
      }
      EXPECT_TRUE(std::filesystem::exists(dir / "started.json")) << name;
      change(script);
      int raw = 0;
      ASSERT_EQ(::waitpid(child, &raw, 0), child);
      EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 2) << name << ": " << raw;
      std::stringstream errors;
      errors << std::ifstream(errFile).rdbuf();
      EXPECT_NE(errors.str().find("s.txt changed while it was played; the run ends"),
                std::string::npos)
          << name << ": " << errors.str();
    }
  }
}

// A script changed while its first reading checks it is found changed as the second reading
// begins, before anything plays: the same status and message, and no WAV or recording is
// begun. Some 21 MB of waits, so that the check takes a while; the run, hours of game time,
// ends at its first piece.
TEST(HostileInput, AScriptChangedWhileItIsCheckedEndsTheRunBeforeItPlays) {
  std::string text;
  for (int i = 0; i < 3'000'000; ++i) text += "wait 1\n";
  const std::vector<std::pair<std::string, std::string>> outputs{
      {"nothing", ""}, {"game.caza", "--record"}, {"sound.wav", "--wav"}};
  for (const auto& [output, option] : outputs) {
    const auto dir = scratchDir("checked");
    const auto script = writeFile(dir / "s.txt", text);
    const std::string args =
        headless(script) + (option.empty() ? "" : " " + option + " " + quoted(dir / output));
    const auto run = testing_support::runCazaWhileChanging(script, "LC_ALL=C", args);
    EXPECT_EQ(run.exitStatus, 2) << output << ": " << run.errors;
    expectOneLine(run, "s.txt changed while it was played; the run ends", output);
    EXPECT_FALSE(std::filesystem::exists(dir / output)) << output;
  }
}

// The file size limit of the shell (ulimit -f, in blocks of 512 bytes) stands for a full
// disk: a write past it fails (EFBIG) as one on a full disk does (ENOSPC), and it needs no
// privilege. SIGXFSZ is ignored, so the program sees the failed write.
std::string fileSizeLimit(uintmax_t bytes) {
  return "ulimit -f " + std::to_string(bytes / 512) + "; ";
}

struct FailingWrite {
  std::string name;
  std::string script;
  std::string output;  // the file written, in the output folder (or a device)
  std::string args;    // OUTPUT stands for its path
  // The limit: bytes, or the file's whole size less this many bytes when negative (the
  // write that fails is then the last, at the file's close); 0 for none. It holds for the
  // file of the messages too, which stay far below it.
  intmax_t limit;
  std::string messagePart;
  bool keptWhole;  // the output stays, whole up to where it stopped (a recording)
};

std::string withOutput(std::string args, const std::filesystem::path& output) {
  if (const size_t at = args.find("OUTPUT"); at != std::string::npos) {
    args.replace(at, 6, quoted(output));
  }
  return args;
}

TEST(HostileInput, AWriteThatFailsEndsTheRunWithStatus1AndLeavesNoHalfMadeFile) {
  const std::string longWait = "wait 2000\n";  // about two minutes of game time
  const std::vector<FailingWrite> cases{
      {"a recording on a full device", longWait, "/dev/full", "--record OUTPUT", 0,
       "cannot write /dev/full (No space left on device)", false},
      {"a recording that fills the disk", longWait, "game.caza", "--record OUTPUT", 1024,
       "cannot write", true},
      {"a WAV that fills the disk", "wait 20\n", "sound.wav", "--wav OUTPUT", 1024, "cannot write",
       false},
      {"a WAV whose last bytes do not fit", "wait 20\n", "sound.wav", "--wav OUTPUT", -1,
       "cannot write", false},
      {"a snapshot's frame buffer", "wait 100\nsnap menu\n", "menu.vram", "", 8192, "cannot write",
       false},
      {"a snapshot's picture", "wait 100\nsnap menu\n", "menu.png", "", 2560, "cannot write",
       false},
  };
  for (const auto& c : cases) {
    const auto script = scriptFile(c.script);
    const bool device = c.output.front() == '/';
    std::string whole;
    if (!device) {
      const auto out = scratchDir("whole");
      const auto run = runWithin(60, "--headless --script " + quoted(script) + " --out " +
                                         quoted(out) + " " + withOutput(c.args, out / c.output));
      ASSERT_EQ(run.exitStatus, 0) << c.name << ": " << run.errors;
      whole = slurp(out / c.output);
    }
    const uintmax_t limit = c.limit >= 0 ? static_cast<uintmax_t>(c.limit) : whole.size() - 1;
    ASSERT_TRUE(device || limit < whole.size()) << c.name << ": make the limit smaller";
    const auto out = scratchDir("limited");
    const auto output = device ? std::filesystem::path(c.output) : out / c.output;
    const auto run = runWithin(60,
                               "--headless --script " + quoted(script) + " --out " + quoted(out) +
                                   " " + withOutput(c.args, output),
                               "caza", limit == 0 ? "" : fileSizeLimit(limit));
    EXPECT_EQ(run.exitStatus, 1) << c.name << ": " << run.errors;
    expectOneLine(run, c.messagePart, c.name);
    if (device) continue;
    if (c.keptWhole) {
      // Taken back to its last whole line: a prefix of the recording the disk had room for.
      const std::string kept = slurp(output);
      EXPECT_FALSE(kept.empty()) << c.name;
      EXPECT_EQ(kept.back(), '\n') << c.name;
      EXPECT_EQ(whole.compare(0, kept.size(), kept), 0) << c.name;
      EXPECT_LT(kept.size(), whole.size()) << c.name;
    } else {
      EXPECT_FALSE(std::filesystem::exists(output)) << c.name;
    }
  }
}

// Starts caza with `args` (as the shell reads them; its standard output to /dev/null),
// with `errors` as its standard error.
pid_t startCaza(const std::string& args, int errors) {
  const std::string command =
      "exec '" + (buildDir() / "caza").string() + "' " + args + " >/dev/null";
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(errors, 2);
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return child;
}

int statusOf(pid_t child) {
  int raw = 0;
  if (::waitpid(child, &raw, 0) != child) return -1;
  return exitStatusOf(raw);
}

// A closed terminal (SIGHUP) ends a recording run as SIGTERM does: cleanly, status 0, the
// recording with its end line, so that it replays. Some 90 hours of game time to record,
// so that the run is still going when the signal comes.
TEST(HostileInput, AHangUpEndsARecordingAsSigtermDoesAndItReplays) {
  for (const int signal : {SIGHUP, SIGTERM}) {
    const auto dir = scratchDir("hang-up");
    const auto script = writeFile(dir / "s.txt", "wait 2\nstate started\nwait 6000000\n");
    const auto recording = dir / "game.caza";
    const int errors = ::open((dir / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const pid_t child = startCaza(headless(script) + " --record " + quoted(recording), errors);
    ::close(errors);
    for (int i = 0; i < 400 && !std::filesystem::exists(dir / "started.json"); ++i) {
      ::usleep(50'000);
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "started.json")) << signal;
    ::kill(child, signal);
    EXPECT_EQ(statusOf(child), 0) << signal << ": " << slurp(dir / "stderr.txt");
    const std::string text = slurp(recording);
    ASSERT_GE(text.size(), 4u) << signal;
    EXPECT_EQ(text.substr(text.size() - 4), "end\n") << signal;
    const auto replay = runWithin(60, headless(recording));
    EXPECT_EQ(replay.exitStatus, 0) << signal << ": " << replay.errors;
  }
}

// Standard error a pipe nobody reads any more (a pager quit, a closed terminal's): the
// messages are lost, and nothing else is; each run ends with the status it would have.
TEST(HostileInput, StandardErrorToAClosedPipeLeavesTheStatusAsItWas) {
  const std::vector<Untrusted> cases{
      {"a notice in a run that ends well",
       [](const auto& dir) {
         std::filesystem::create_directory(dir / "save");
         writeFile(dir / "save" / "records-and-keys.txt", "");
         return headless(writeFile(dir / "s.txt", "wait 2\n")) + " --save-dir " +
                quoted(dir / "save");
       },
       0, ""},
      {"a script with an error", scriptOf("frob\n"), 2, ""},
      {"a recording that cannot be written",
       [](const auto& dir) {
         return headless(writeFile(dir / "s.txt", "wait 2000\n")) + " --record /dev/full";
       },
       1, ""},
  };
  for (const auto& c : cases) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    ::close(pipeEnds[0]);
    const pid_t child = startCaza(c.make(scratchDir("closed-pipe")), pipeEnds[1]);
    ::close(pipeEnds[1]);
    EXPECT_EQ(statusOf(child), c.status) << c.name;
  }
}

struct OddOutputName {
  std::string name;
  std::string output;  // in the output folder
  std::string args;    // OUTPUT stands for its path
  std::function<void(const std::filesystem::path&)> make;
  std::string messagePart;
};

// A FIFO at an output's name would hold the program up until someone reads it, and a
// second name of another file would be written through: both are refused at once,
// and what the hard link shares stays as it was.
TEST(HostileInput, AnOutputNameThatIsAFifoOrAHardLinkIsRefusedAtOnce) {
  const auto victim = scratchDir("victim") / "precious.txt";
  const auto fifo = [](const std::filesystem::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); };
  const auto hardLink = [&victim](const std::filesystem::path& f) {
    std::filesystem::create_hard_link(victim, f);
  };
  const std::string notRegular = "is not a regular file";
  const std::string linked = "has other names (hard links)";
  const std::vector<OddOutputName> cases{
      {"a FIFO at a snapshot's state", "menu.json", "", fifo, notRegular},
      {"a FIFO at a snapshot's picture", "menu.png", "", fifo, notRegular},
      {"a FIFO as the WAV", "sound.wav", "--wav OUTPUT", fifo, notRegular},
      {"a FIFO as the recording", "game.caza", "--record OUTPUT", fifo, notRegular},
      {"a hard link at a snapshot's text", "menu.txt", "", hardLink, linked},
      {"a hard link as the WAV", "sound.wav", "--wav OUTPUT", hardLink, linked},
      {"a hard link as the recording", "game.caza", "--record OUTPUT", hardLink, linked},
  };
  const auto script = scriptFile("wait 2\nsnap menu\n");
  for (const auto& c : cases) {
    std::ofstream(victim) << "keep me\n";
    const auto out = scratchDir("out");
    c.make(out / c.output);
    const std::string args = c.args.empty() ? "" : " " + withOutput(c.args, out / c.output);
    const auto run =
        runWithin(20, "--headless --script " + quoted(script) + " --out " + quoted(out) + args);
    EXPECT_EQ(run.exitStatus, 1) << c.name << ": " << run.errors;
    EXPECT_LT(run.seconds, 5.0) << c.name;
    expectOneLine(run, c.messagePart, c.name);
    EXPECT_EQ(slurp(victim), "keep me\n") << c.name;
  }
}

// A folder path the system cannot follow even for root: through a plain file, round a
// loop of symbolic links, or with a name longer than a folder's name may be.
TEST(HostileInput, AnOutputOrSaveFolderThatCannotBeOpenedIsRefusedInOneLine) {
  const auto base = scratchDir("folders");
  std::ofstream(base / "file") << "";
  std::filesystem::create_symlink("loop", base / "loop");
  const std::vector<std::filesystem::path> folders{base / "file" / "sub", base / "loop" / "sub",
                                                   base / std::string(300, 'x')};
  const auto script = scriptFile("wait 2\n");
  for (const auto& folder : folders) {
    for (const auto& [option, message] : std::vector<std::pair<std::string, std::string>>{
             {"--out", "cannot use the output folder"},
             {"--save-dir", "cannot use the save folder"}}) {
      const auto run = runWithin(
          20, "--headless --script " + quoted(script) + " " + option + " " + quoted(folder));
      EXPECT_EQ(run.exitStatus, 2) << option << " " << folder << ": " << run.errors;
      expectOneLine(run, message, option + " " + folder.string());
    }
  }
}

}  // namespace
