// The window backend: an SDL2 window that shows the machine's screen at 4:3, the real
// keyboard turned into key-down events, the speaker as real sound, and the pace of real
// time, sleeping while the game's virtual clock is ahead.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/machine.h"

namespace host {

struct SdlOptions {
  bool fullscreen = false;
  int scale = 3;  // window size: 320 x 240 times this, a 4:3 picture
  bool mute = false;
  // A replay: the keyboard reaches the game no more (Esc ends the program, the window's own
  // keys still work), and the clock runs `speed` times faster than real time.
  bool replay = false;
  int speed = 1;
};

class SdlBackend : public Backend {
 public:
  explicit SdlBackend(SdlOptions options);
  ~SdlBackend() override;

  // Opens the window and the sound device. Sound that cannot be had is not an error:
  // the game runs silently and says so once on standard error.
  bool open(Machine& machine, std::string& error);

  void idle(Machine& machine) override;
  void presentNow(Machine& machine) override;
  void speakerChanged(uint64_t unit, uint16_t divisor) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace host
