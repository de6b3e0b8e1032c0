// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/window_driver.h"

#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/types.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "tests/run_caza.h"

namespace testing_support {

// Runs the window tests' outside tools through the shell and turns what they leave into values a
// test can check. A WindowSession owns a scratch folder, through which drive.sh hands back the
// display number and the server's process id; its constructor starts the display and its
// destructor stops it.
bool installed(const std::string& tool) {
  return std::system(("command -v '" + tool + "' >/dev/null 2>&1").c_str()) == 0;
}

std::string leakCheckEnvironment() {
  return std::string("LSAN_OPTIONS=suppressions=") + CAZA_SOURCE_DIR +
         "/tests/lsan.supp:fast_unwind_on_malloc=0:print_suppressions=0";
}

WindowSession::WindowSession(const std::string& options) : folder_(scratchDir("window")) {
  if (!drive("display", options)) return;
  std::string number;
  // A missing file leaves number empty, and so no display name is set; a file holding 99 gives
  // ":99".
  std::ifstream(folder_ / "display") >> number;  // the server's display number
  if (!number.empty()) name_ = ":" + number;
}

void WindowSession::endServer() const {
  pid_t server = 0;
  std::ifstream(folder_ / "server.pid") >> server;
  // Process id 0 would signal this test's own process group, so an unread id must not reach kill.
  if (server > 0) ::kill(server, SIGTERM);
}

WindowSession::~WindowSession() {
  drive("stop");
}

std::optional<std::string> WindowSession::drive(const std::string& command,
                                                const std::string& args) const {
  // The folder is quoted, but args is not, so the shell splits it into separate words.
  const std::string line = "'" + std::string(CAZA_SOURCE_DIR) + "/tests/window/drive.sh' " +
                           command + " '" + folder_.string() + "' " + args;
  FILE* pipe = ::popen(line.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string out;
  char chunk[512];
  // Reads to the end before pclose, so the script cannot block on a full pipe.
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, n);
  if (::pclose(pipe) != 0) return std::nullopt;
  return out;
}

Picture readPicture(const std::filesystem::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Picture p;
  if (!png_image_begin_read_from_file(&image, file.c_str())) {
    ADD_FAILURE() << file << ": " << image.message;
    return p;
  }
  // The format must be set before the size is computed from it.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
    ADD_FAILURE() << file << ": " << image.message;
    return p;
  }
  p.width = static_cast<int>(image.width);
  p.height = static_cast<int>(image.height);
  for (size_t i = 0; i + 2 < bytes.size(); i += 3) {
    // Packs a pixel as 0xRRGGBB: 255, 128, 0 becomes 0xFF8000.
    p.rgb.push_back(uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2]);
  }
  return p;
}

}  // namespace testing_support
