// The window backend: SDL window, keyboard, sound device and the pace of real time.
#include "host/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "host/cp437.h"
#include "host/render.h"
#include "host/sdl/display_check.h"
#include "host/sdl/quiet_alsa.h"
#include "host/sdl/screen_view.h"
#include "host/sdl/speaker_stream.h"
#include "host/sdl/x11_window_loss.h"

namespace host {
namespace {

constexpr const char* windowTitle = "CAMPEONATO RURAL DE CAZA";

// Pace. The game may run this far ahead of real time before it is put to sleep: a few
// units, so that a busy poll sleeps in slices of about 7 ms instead of once per unit.
constexpr double sleepAheadSeconds = 4 * unitSeconds;
// Behind real time by more than this (the window was dragged, the machine suspended),
// the clock starts afresh from now rather than racing to make up the lost time.
constexpr double stallSeconds = 0.25;
// While the game is not ahead enough to sleep, events are still fetched this often.
constexpr uint64_t pumpEveryUnits = 4;
// A changed screen is shown right after the step that changed it; but while the game is
// behind real time, at most this often (about 145 times a second), so that a game that
// draws piece by piece over many units does not fall further behind for showing it.
constexpr uint64_t presentEveryUnitsWhenBehind = 4;

constexpr int wantedRate = 48000;
constexpr Uint32 drainMilliseconds = 60;
constexpr int audioBufferFrames = 512;

// A flash drawn and erased within one step is shown for at least this long: about one
// frame of a 60 Hz display.
constexpr uint64_t heldFrameUnits = 10;

// Whether the renderer draws with a graphics card. OpenGL on a software rasterizer (a
// machine without one, or a virtual display) counts as no: it spends far more of the
// processor on filtered scaling than a plain copy does.
bool drawsOnGraphicsCard(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE))
    return false;
  const std::string name = info.name ? info.name : "";
  if (name.rfind("opengl", 0) != 0) return true;
  using GetString = const unsigned char* (*)(unsigned);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned glRenderer = 0x1F01;
  const unsigned char* text = getString ? getString(glRenderer) : nullptr;
  const std::string gl = text ? reinterpret_cast<const char*>(text) : "";
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
    if (gl.find(soft) != std::string::npos) return false;
  }
  return true;
}

double steadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

struct SdlBackend::Impl {
  explicit Impl(SdlOptions o) : options(o) {}
  ~Impl();

  void openAudio();
  void closeAudio(const char* reason);
  static void SDLCALL audioCallback(void* userdata, Uint8* bytes, int length);

  void anchor(double now, uint64_t unit);
  void ensureAnchored(uint64_t unit) {
    if (!anchored) anchor(steadySeconds(), unit);
  }
  double dueAt(uint64_t unit) const {
    return anchorReal + double(int64_t(unit - anchorUnit)) * unitSeconds / options.speed;
  }
  void sleepUntil(Machine& m, double due);

  void pump(Machine& m);
  void handle(Machine& m, const SDL_Event& e);
  void key(Machine& m, const SDL_KeyboardEvent& k);
  void syncTextInput(const Machine& m);
  void toggleFullscreen();

  void refresh(Machine& m, bool onTime);
  void present(Machine& m);

  SdlOptions options;
  bool sdlStarted = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<ScreenView> view;
  Image image;

  // Pictures.
  bool mustPresent = true;  // the window needs drawing whatever the screen did
  bool blinkPhase = true;
  uint64_t lastPresentUnit = 0;
  uint64_t heldUntilUnit = 0;

  // Keyboard.
  bool textInput = false;
  std::array<bool, SDL_NUM_SCANCODES> swallowedRelease{};

  // Pace: unit anchorUnit was due at real time anchorReal.
  bool anchored = false;
  double anchorReal = 0;
  uint64_t anchorUnit = 0;
  uint64_t lastPumpUnit = 0;

  // Sound.
  SDL_AudioDeviceID audio = 0;
  int audioChannels = 1;
  int audioRate = 0;
  std::unique_ptr<SpeakerStream> speaker;
  std::vector<int16_t> mono;  // the audio thread's scratch
};

SdlBackend::Impl::~Impl() {
  // What the speaker last played is still on its way through the device's buffers: let it
  // be heard before the device goes.
  if (audio) SDL_Delay(drainMilliseconds);
  // The device is closed first: that waits for a callback in progress, which uses `speaker`.
  if (audio) SDL_CloseAudioDevice(audio);
  view.reset();
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  if (sdlStarted) SDL_Quit();
}

// ---- sound ------------------------------------------------------------------------------

void SdlBackend::Impl::openAudio() {
  silenceAlsaMessages();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::cerr << "caza: sin sonido (" << SDL_GetError() << ")\n";
    return;
  }
  SDL_AudioSpec want{};
  want.freq = wantedRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = audioBufferFrames;
  want.callback = audioCallback;
  want.userdata = this;
  SDL_AudioSpec have{};
  audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                              SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (audio == 0) {
    std::cerr << "caza: sin sonido (" << SDL_GetError() << ")\n";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  audioChannels = std::max<int>(1, have.channels);
  audioRate = have.freq;
  speaker = std::make_unique<SpeakerStream>(have.freq, have.samples);
  speaker->setSpeed(options.speed);
  mono.resize(std::max<int>(1, have.samples));
  if (anchored) speaker->setAnchor(anchorReal, anchorUnit);
  SDL_PauseAudioDevice(audio, 0);
}

void SdlBackend::Impl::closeAudio(const char* reason) {
  if (!audio) return;
  SDL_CloseAudioDevice(audio);
  audio = 0;
  speaker.reset();
  std::cerr << "caza: sin sonido (" << reason << ")\n";
}

void SDLCALL SdlBackend::Impl::audioCallback(void* userdata, Uint8* bytes, int length) {
  Impl& s = *static_cast<Impl*>(userdata);
  const double now = steadySeconds();
  auto* out = reinterpret_cast<int16_t*>(bytes);
  const size_t channels = static_cast<size_t>(s.audioChannels);
  const size_t frames = static_cast<size_t>(length) / (sizeof(int16_t) * channels);
  for (size_t done = 0; done < frames;) {
    const size_t n = std::min(frames - done, s.mono.size());
    // A buffer larger than the one opened is rendered in slices, each timed as if the
    // device had asked for it on its own.
    s.speaker->render(s.mono.data(), n, now + double(done) / s.audioRate);
    for (size_t i = 0; i < n; ++i) {
      for (size_t c = 0; c < channels; ++c) out[(done + i) * channels + c] = s.mono[i];
    }
    done += n;
  }
}

// ---- pace -------------------------------------------------------------------------------

void SdlBackend::Impl::anchor(double now, uint64_t unit) {
  anchored = true;
  anchorReal = now;
  anchorUnit = unit;
  // The sound follows the same mapping, so a stall moves it too instead of leaving every
  // later note in the past.
  if (speaker) speaker->setAnchor(now, unit);
}

// Sleeps in the event queue's wait, so a key press wakes it at once to be applied; then
// it sleeps on for the rest. A wait of under a millisecond is not worth making: the game
// runs on a moment early instead.
void SdlBackend::Impl::sleepUntil(Machine& m, double due) {
  lastPumpUnit = m.unit();
  for (;;) {
    const int ms = static_cast<int>((due - steadySeconds()) * 1000.0);
    if (ms <= 0 || m.quitRequested()) return;
    syncTextInput(m);
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, ms)) {
      handle(m, e);
      while (SDL_PollEvent(&e)) handle(m, e);
      if (windowLost()) m.requestQuit();
      if (mustPresent) present(m);
    }
  }
}

// ---- events -----------------------------------------------------------------------------

void SdlBackend::Impl::pump(Machine& m) {
  syncTextInput(m);
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(m, e);
  if (windowLost()) m.requestQuit();
  lastPumpUnit = m.unit();
}

// Typed characters are wanted only while the system's keyboard handler is in force (the
// game reads a line of text then); otherwise an input method could swallow key presses.
void SdlBackend::Impl::syncTextInput(const Machine& m) {
  const bool want = !m.keyboard.gameHandlerInstalled();
  if (want == textInput) return;
  textInput = want;
  if (want) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

void SdlBackend::Impl::handle(Machine& m, const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      m.requestQuit();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      key(m, e.key);
      break;
    case SDL_TEXTINPUT:
      if (!m.keyboard.gameHandlerInstalled() && !options.replay) {
        // Typed text in code page 437: the characters the page has and the font draws
        // (Ñ, á, ¿...); the rest drop out.
        for (char c : typeableCp437(e.text.text)) m.keyboard.typedEvent(static_cast<uint8_t>(c));
      }
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          mustPresent = true;
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
      mustPresent = true;
      break;
    case SDL_RENDER_DEVICE_RESET:
      view->dropTextures();
      mustPresent = true;
      break;
    case SDL_AUDIODEVICEREMOVED:
      if (!e.adevice.iscapture && e.adevice.which == audio) closeAudio("dispositivo perdido");
      break;
    default:
      break;
  }
}

void SdlBackend::Impl::key(Machine& m, const SDL_KeyboardEvent& k) {
  const bool pressed = k.type == SDL_KEYDOWN;
  const SDL_Scancode sc = k.keysym.scancode;
  if (sc < 0 || sc >= SDL_NUM_SCANCODES) return;
  const bool enter = sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER;
  // Alt+Enter belongs to the window: neither its press nor its release reaches the game.
  if (pressed && enter && (k.keysym.mod & KMOD_ALT)) {
    if (!k.repeat) toggleFullscreen();
    swallowedRelease[sc] = true;
    return;
  }
  if (!pressed && swallowedRelease[sc]) {
    swallowedRelease[sc] = false;
    return;
  }
  // A replay plays the recorded keys alone; Esc ends it.
  if (options.replay) {
    if (pressed && sc == SDL_SCANCODE_ESCAPE) m.requestQuit();
    return;
  }
  // The game's handler sees presses and releases, never the host's auto-repeat: it keeps
  // its own table of keys held.
  if (k.repeat == 0 && sc < 256) m.keyboard.usageEvent(static_cast<uint8_t>(sc), pressed);
  // The system's line input takes the editing keys, auto-repeat included, as the PC's
  // typematic keyboard gave it.
  if (pressed && !m.keyboard.gameHandlerInstalled()) {
    switch (sc) {
      case SDL_SCANCODE_BACKSPACE:
        m.keyboard.typedEvent(static_cast<uint16_t>(OsKey::Backspace));
        break;
      case SDL_SCANCODE_LEFT:
        m.keyboard.typedEvent(static_cast<uint16_t>(OsKey::Left));
        break;
      case SDL_SCANCODE_ESCAPE:
        m.keyboard.typedEvent(static_cast<uint16_t>(OsKey::Escape));
        break;
      case SDL_SCANCODE_RETURN:
      case SDL_SCANCODE_KP_ENTER:
        m.keyboard.typedEvent(static_cast<uint16_t>(OsKey::Enter));
        break;
      default:
        break;
    }
  }
}

void SdlBackend::Impl::toggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  // The game has no use for a mouse; in full screen its pointer would sit on the picture.
  SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
  mustPresent = true;
}

// ---- pictures ---------------------------------------------------------------------------

void SdlBackend::Impl::refresh(Machine& m, bool onTime) {
  const bool blink = blinkVisible(m.unit());
  if (blink != blinkPhase) {
    blinkPhase = blink;
    if (m.display.anyBlinking()) mustPresent = true;
  }
  // A frame shown on purpose stays up for a display frame before the next replaces it.
  if (m.unit() < heldUntilUnit) return;
  if (mustPresent || (m.display.changed() &&
                      (onTime || m.unit() - lastPresentUnit >= presentEveryUnitsWhenBehind))) {
    present(m);
  }
}

void SdlBackend::Impl::present(Machine& m) {
  renderScreen(m.display, blinkVisible(m.unit()), image);
  view->show(image);
  m.display.clearChanged();
  mustPresent = false;
  lastPresentUnit = m.unit();
}

// ---- the backend ------------------------------------------------------------------------

SdlBackend::SdlBackend(SdlOptions options) : impl_(std::make_unique<Impl>(options)) {}

SdlBackend::~SdlBackend() = default;

bool SdlBackend::open(Machine& machine, std::string& error) {
  Impl& s = *impl_;
  const auto fail = [&error](const char* what) {
    error = std::string(what) + ": " + SDL_GetError();
    return false;
  };
  offerOnlyRealDisplays();
  treatWindowLossAsClose();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = noDisplayMessage(SDL_GetError());
    return false;
  }
  s.sdlStarted = true;

  const int scale = std::max(1, s.options.scale);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (s.options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  s.window = SDL_CreateWindow(windowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              320 * scale, 240 * scale, flags);
  if (!s.window) return fail("no se puede abrir la ventana");
  SDL_SetWindowMinimumSize(s.window, 160, 120);

  s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED);
  if (s.renderer && !drawsOnGraphicsCard(s.renderer)) {
    SDL_DestroyRenderer(s.renderer);
    s.renderer = nullptr;
  }
  bool onCpu = false;
  if (!s.renderer) {
    // The window's pixels go straight to the display, not through OpenGL once more.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    onCpu = true;
  }
  if (!s.renderer) return fail("no se puede dibujar en la ventana");
  s.view = std::make_unique<ScreenView>(s.renderer, onCpu);
  if (s.options.fullscreen) SDL_ShowCursor(SDL_DISABLE);

  // SDL starts with text input on; it is wanted only while the game reads a line.
  SDL_StopTextInput();
  s.textInput = false;

  if (s.options.mute) {
    std::cerr << "caza: sin sonido (--mute)\n";
  } else {
    s.openAudio();
  }
  s.blinkPhase = blinkVisible(machine.unit());
  s.present(machine);
  return true;
}

void SdlBackend::idle(Machine& machine) {
  Impl& s = *impl_;
  const uint64_t unit = machine.unit();
  const double now = steadySeconds();
  s.ensureAnchored(unit);
  double due = s.dueAt(unit);
  if (now - due > stallSeconds) {
    s.anchor(now, unit);
    due = now;
  }
  // The common case, a busy poll a unit or so ahead of real time, costs a clock reading.
  // A sleep fetches the events itself, in its wait.
  const bool sleep = due - now > sleepAheadSeconds;
  if (!sleep && unit - s.lastPumpUnit >= pumpEveryUnits) s.pump(machine);
  if (machine.quitRequested()) return;
  s.refresh(machine, due - now > -unitSeconds);
  if (sleep) s.sleepUntil(machine, due);
}

void SdlBackend::presentNow(Machine& machine) {
  if (!impl_->view) return;
  impl_->present(machine);
  impl_->heldUntilUnit = machine.unit() + heldFrameUnits;
  impl_->mustPresent = true;  // what replaces it comes after the hold
}

void SdlBackend::speakerChanged(uint64_t unit, uint16_t divisor) {
  Impl& s = *impl_;
  if (!s.speaker) return;
  s.ensureAnchored(unit);
  s.speaker->push(unit, divisor);
}

}  // namespace host
