// SPDX-License-Identifier: GPL-3.0-or-later
// Running the real program headless from a script, for the tests.
#include "tests/run_caza.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace testing_support {
// Runs the program as a separate process through the shell and gathers what it leaves behind.
// runCaza writes the script to a file and goes through runCazaWithArgs to runCazaInEnvironment,
// which builds the command line, waits for the end and fills a Run. The Run's readers then load
// snapshots from its output folder on demand, so that folder must outlive them.
std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int exitStatusOf(int waitStatus) {
  return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

namespace {

// The 25 rows of a snapshot file; a missing file fails the test and gives blank rows,
// so that a test can go on indexing them safely.
std::vector<std::string> screenRows(const std::filesystem::path& file) {
  if (!std::filesystem::exists(file)) ADD_FAILURE() << "no snapshot file " << file;
  std::vector<std::string> out;
  std::istringstream in(slurp(file));
  for (std::string line; std::getline(in, line);) out.push_back(line);
  out.resize(25);
  return out;
}

}  // namespace

std::filesystem::path buildDir() {
  return CAZA_BUILD_DIR;
}

int startHeadless(const std::filesystem::path& script, const std::filesystem::path& out,
                  const std::filesystem::path& saveDir) {
  const std::string caza = (buildDir() / "caza").string();
  const pid_t child = ::fork();
  if (child == 0) {
    ::execl(caza.c_str(), "caza", "--headless", "--script", script.c_str(), "--out", out.c_str(),
            "--save-dir", saveDir.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return child;
}

bool waitForFile(const std::filesystem::path& file) {
  for (int i = 0; i < 2000 && !std::filesystem::exists(file); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::filesystem::exists(file);
}

// The program the runs start: the build's own, or the one CAZA_PROGRAM names (the Windows
// build through Wine, say, whose tests are these same ones).
std::string programCommand() {
  // An empty variable counts as unset. The value is later put between single quotes, so it must be
  // one path, without arguments.
  if (const char* program = std::getenv("CAZA_PROGRAM"); program && *program) return program;
  return (buildDir() / "caza").string();
}

namespace {

// The folder of this test process's scratch folders, removed with everything in it when
// the process ends, whether its tests passed or failed. A child forked by a test ends
// with the parent's copy of it, which must not take the parent's folder along.
class ScratchRoot {
 public:
  ScratchRoot()
      : owner_(::getpid()),
        path_(std::filesystem::temp_directory_path() / ("caza-tests-" + std::to_string(owner_))) {}
  ScratchRoot(const ScratchRoot&) = delete;
  ScratchRoot& operator=(const ScratchRoot&) = delete;
  ~ScratchRoot() {
    if (::getpid() != owner_) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  pid_t owner_;
  std::filesystem::path path_;
};

}  // namespace

std::filesystem::path scratchDir(const std::string& name) {
  static const ScratchRoot root;
  static std::atomic<int> counter{0};
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string base = test ? std::string(test->test_suite_name()) + "." + test->name() : "run";
  for (char& c : base) {
    if (c == '/') c = '_';
  }
  auto dir = root.path() / (base + "-" + name + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

std::string Run::text(const std::string& snap) const {
  // A missing file gives an empty string here and fails no test, unlike in rows, attrs and state.
  return slurp(out / (snap + ".txt"));
}
std::vector<std::string> Run::rows(const std::string& snap) const {
  return screenRows(out / (snap + ".txt"));
}
std::vector<std::string> Run::attrs(const std::string& snap) const {
  return screenRows(out / (snap + ".attr"));
}
nlohmann::json Run::state(const std::string& snap) const {
  const auto file = out / (snap + ".json");
  // Parsing the empty text of a missing file would throw, so the failure is recorded first and an
  // empty object returned.
  if (!std::filesystem::exists(file)) {
    ADD_FAILURE() << "no snapshot file " << file;
    return nlohmann::json::object();
  }
  return nlohmann::json::parse(slurp(file));
}
std::vector<uint8_t> Run::bytes(const std::string& file) const {
  const std::string s = slurp(out / file);
  return {s.begin(), s.end()};
}

namespace {

// Runs `program` with `args` and only these environment assignments of the locale.
Run runProgram(const std::string& program, const std::string& environment,
               const std::string& args) {
  Run run;
  run.out = scratchDir("out");
  const auto errFile = run.out / "stderr.txt";
  const auto outFile = scratchDir("stdout") / "stdout.txt";
  const std::string command = "cd '" + run.out.string() +
                              "' && env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG " +
                              environment + " '" + program + "' " + args + " >'" +
                              outFile.string() + "' 2>'" + errFile.string() + "'";
  run.exitStatus = exitStatusOf(std::system(command.c_str()));
  run.errors = slurp(errFile);
  run.output = slurp(outFile);
  return run;
}

}  // namespace

Run runCazaWithArgs(const std::string& args) {
  return runCazaInEnvironment("LC_ALL=C", args);
}

Run runCazaInEnvironment(const std::string& environment, const std::string& args) {
  return runProgram(programCommand(), environment, args);
}

Run runToolInEnvironment(const std::string& tool, const std::string& environment,
                         const std::string& args) {
  return runProgram((buildDir() / tool).string(), environment, args);
}

Run runCazaWhileChanging(const std::filesystem::path& file, const std::string& environment,
                         const std::string& args) {
  std::atomic<bool> ended{false};
  std::thread changer([&] {
    while (!ended) {
      std::error_code ignored;
      std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now(),
                                       ignored);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  Run run = runCazaInEnvironment(environment, args);
  ended = true;
  changer.join();
  return run;
}

Run runCaza(const std::string& script, const std::string& extraArgs) {
  const auto dir = scratchDir("script");
  const auto scriptFile = dir / "script.txt";
  // The unnamed stream closes at the end of this statement, so the script is fully on disk before
  // the program starts.
  std::ofstream(scriptFile) << script;
  Run run =
      runCazaWithArgs("--headless --script '" + scriptFile.string() + "' --out . " + extraArgs);
  return run;
}

}  // namespace testing_support
