// SPDX-License-Identifier: GPL-3.0-or-later
// The window backend: SDL window, keyboard, sound device and the pace of real time.
#include "host/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <iostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host/machine/cp437.h"
#include "host/machine/messages.h"
#include "host/machine/render.h"
#include "host/machine/utf8_path.h"
#include "host/present/host_controller.h"
#include "host/present/host_keys.h"
#include "host/present/key_timeline.h"
#include "host/present/notices.h"
#include "host/present/overlay.h"
#include "host/present/pacer.h"
#include "host/present/picture.h"
#include "host/present/present_schedule.h"
#include "host/sdl/display_check.h"
#include "host/sdl/gamepads.h"
#include "host/sdl/gl_probe.h"
#include "host/sdl/quiet_alsa.h"
#include "host/sdl/renderer_choice.h"
#include "host/sdl/screen_view.h"
#include "host/sdl/screenshot.h"
#include "host/sdl/speaker_stream.h"
#include "host/sdl/system_key_times.h"
#include "host/sdl/window_place.h"
#include "host/sdl/window_size.h"
#include "host/sdl/x11_window_loss.h"

namespace host {
namespace {

constexpr const char* windowTitle = "CAMPEONATO RURAL DE CAZA";

// The least the window shrinks to: the game's own picture, one pixel for one.
constexpr int smallestWindowW = 320, smallestWindowH = 240;
// While paused, events are still waited for in slices this long, so that a closed display
// (see x11_window_loss.h) is noticed.
constexpr int pausedWaitMilliseconds = 200;

// While the game is not ahead enough to sleep, events are still fetched this often.
constexpr uint64_t pumpEveryUnits = 4;

constexpr int wantedRate = 48000;
constexpr Uint32 drainMilliseconds = 60;
// The device asks for this many frames at a time: about 21 ms at 48 kHz, some 47 wake-ups
// a second of the sound thread and of the sound server. Measured against PulseAudio, a
// change is heard about 41 ms after it is due (the stream's own latency of one buffer, the
// server's buffer and its sink's), where 512 frames woke both twice as often for 21 ms and
// 2048 frames took 84 ms.
constexpr int audioBufferFrames = 1024;

// Asks the renderer to show each picture on the display's refresh, where its driver offers
// that. Where it does not, SDL would make up for it with a sleep in every present: that is
// turned off again, as the game keeps its own pace.
bool requestVsync(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE))
    return false;
  if (SDL_RenderSetVSync(renderer, 1) != 0) return false;
  const std::string name = info.name ? info.name : "";
  if (name.rfind("opengl", 0) == 0 && SDL_GL_GetSwapInterval() == 0) {
    SDL_RenderSetVSync(renderer, 0);
    return false;
  }
  return true;
}

// The display's refresh period in seconds (60 Hz when it does not say).
double refreshSeconds(SDL_Window* window) {
  SDL_DisplayMode mode{};
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
  if (SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 1.0 / 60;
  return 1.0 / mode.refresh_rate;
}

// A key as a USB HID usage (0 for one beyond the keyboard page); SDL names the media
// keys' mute twice.
uint8_t usageOf(SDL_Scancode sc) {
  if (sc == SDL_SCANCODE_AUDIOMUTE) return SDL_SCANCODE_MUTE;
  return sc > 0 && sc < 256 ? static_cast<uint8_t>(sc) : 0;
}

// A key event's usage for the host: the key's place, or its name where that is a host's key
// and the place is not (media keys come under more than one, depending on the keyboard and
// the system).
uint8_t hostUsageOf(const SDL_Keysym& k, bool pressed) {
  const bool alt = pressed && (k.mod & KMOD_ALT);
  const uint8_t place = usageOf(k.scancode);
  if (hostKeyFor(place, alt) || !(k.sym & SDLK_SCANCODE_MASK)) return place;
  const uint8_t name = usageOf(static_cast<SDL_Scancode>(k.sym & ~SDLK_SCANCODE_MASK));
  return hostKeyFor(name, alt) ? name : place;
}

// What the system's line input gets for a press of an editing key, 0 for any other key
// (characters come as text input).
double steadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// An event's time (SDL's milliseconds) on the steady clock's seconds; never later than now.
double eventSeconds(Uint32 timestamp) {
  const Uint32 ago = SDL_GetTicks() - timestamp;
  return steadySeconds() - (ago < 0x80000000u ? ago / 1000.0 : 0.0);
}

}  // namespace

struct SdlBackend::Impl final : HostPlatform {
  explicit Impl(SdlOptions o) : options(std::move(o)), pacer(options.speed) {
    volume = options.volume;
  }
  ~Impl() override;

  // What the host controller asks of the window.
  bool isFullscreen() const override {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  }
  void setFullscreen(bool on) override;
  void setSoundLevel(int percent) override;
  void showAs(Scaling scaling, Look look) override {
    if (view) view->choose(scaling, look);
  }
  std::string saveScreenshot(const Image& shot) override;
  void storeSettings(const Settings& now, const SettingSet& changed) override {
    if (options.keepSettings) options.keepSettings(now, changed);
  }
  void notePlace(Settings& settings, SettingSet& changed) override {
    noteWindowPlace(window, settings.scale != 0, placeNoted, settings, changed);
  }
  void log(const std::string& line) override { std::cerr << line << "\n"; }
  void redraw() override { schedule.redraw(); }

  void openAudio();
  void closeAudio(const char* reason);
  // No sound, and why: said once on standard error and over the picture.
  void soundFailed(const std::string& line);
  static void SDLCALL audioCallback(void* userdata, Uint8* bytes, int length);

  void anchor(double now, uint64_t unit);
  void ensureAnchored(uint64_t unit) {
    if (!pacer.anchored()) anchor(steadySeconds(), unit);
  }
  void sleepUntil(Machine& m, double due);
  void waitForEvents(Machine& m, int ms);

  void pump(Machine& m);
  void handle(Machine& m, const SDL_Event& e);
  void key(Machine& m, const SDL_KeyboardEvent& k);
  void typed(Machine& m, const SDL_TextInputEvent& t);
  void applyDueKeys(Machine& m);
  void syncTextInput(const Machine& m);
  void pauseWhileUnfocused(Machine& m);
  bool standsStill() const {
    return (!focused && options.focusPause) || controller.optionsOpen() ||
           controller.replayPaused();
  }
  // The replay's speed as the viewer last chose it (the game's own pace otherwise).
  int speed() const {
    const ReplayPace* pace = controller.replayPace();
    return pace ? pace->speed() : 1;
  }
  void takeSpeedChange(uint64_t unit);
  void setIcon();

  void present(Machine& m);
  bool refreshedSinceShown(double now) const {
    return vsyncPeriod <= 0 || now - lastShownAt >= vsyncPeriod;
  }

  SdlOptions options;
  bool sdlStarted = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<ScreenView> view;
  Image image;

  // Pictures: when to show one; the host's keys, options and notices drawn over it.
  PresentSchedule schedule;
  HostController controller{options, *this};
  WindowRect placeNoted;  // where the window opened, or was when last kept
  // With vsync, a present waits for the refresh after the one before it: the next picture
  // is held back until a refresh period has passed since, so that no present ever waits.
  double vsyncPeriod = 0;  // 0: no vsync
  double lastShownAt = 0;

  // Keyboard and pads.
  bool textInput = false;
  bool dropNextText = false;  // the last press was a repeat the line input ignores
  // Key events (and the text they type) waiting for their unit on the game's clock, in
  // their order.
  KeyTimeline timeline;
  std::deque<SDL_Event> waitingKeys;
  SystemKeyTimes keyTimes;  // when each key event happened, as the system says
  double fetchedAt = 0;     // when the events being handled were fetched
  std::unique_ptr<Gamepads> pads;

  // Focus: without it (and with the pause on) the virtual clock waits.
  bool focused = true;

  // Pace: the virtual clock against steady_clock's seconds.
  Pacer pacer;
  uint64_t lastPumpUnit = 0;

  // Sound.
  SDL_AudioDeviceID audio = 0;
  int audioChannels = 1;
  int audioRate = 0;
  std::unique_ptr<SpeakerStream> speaker;
  std::vector<int16_t> mono;     // the audio thread's scratch
  std::atomic<int> volume{100};  // read by the audio thread; 0 while muted
  bool audioTried = false;       // a mute from the start opens the device only when unmuted
  bool noticesShown = false;     // the host's notices go over the picture
  std::string soundNotice;       // a failure of the sound before they did, shown once they do
};

SdlBackend::Impl::~Impl() {
  // What the speaker last played is still on its way through the device's buffers: let it
  // be heard before the device goes.
  if (audio) SDL_Delay(drainMilliseconds);
  // The device is closed first: that waits for a callback in progress, which uses `speaker`.
  if (audio) SDL_CloseAudioDevice(audio);
  view.reset();
  pads.reset();
  // With the X server gone there is no one to say goodbye to, and SDL would wait for ever
  // for the window to be unmapped: what the program holds goes with it, as it ends anyway.
  if (connectionLost()) return;
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  if (sdlStarted) SDL_Quit();
}

// ---- sound ------------------------------------------------------------------------------

void SdlBackend::Impl::openAudio() {
  audioTried = true;
  silenceAlsaMessages();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    soundFailed(formatMessage(tr("no sound (SDL: %s)"), SDL_GetError()));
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
    soundFailed(formatMessage(tr("no sound (SDL: %s)"), SDL_GetError()));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  audioChannels = std::max<int>(1, have.channels);
  audioRate = have.freq;
  speaker = std::make_unique<SpeakerStream>(have.freq, have.samples);
  speaker->setSpeed(speed());
  mono.resize(std::max<int>(1, have.samples));
  if (pacer.anchored()) speaker->setAnchor(pacer.anchorReal(), pacer.anchorUnit());
  SDL_PauseAudioDevice(audio, 0);
}

void SdlBackend::Impl::closeAudio(const char* reason) {
  if (!audio) return;
  SDL_CloseAudioDevice(audio);
  audio = 0;
  speaker.reset();
  soundFailed(formatMessage(tr("no sound (%s)"), reason));
}

void SdlBackend::Impl::soundFailed(const std::string& line) {
  std::cerr << "caza: " << line << "\n";
  if (noticesShown) {
    postNotice(line);
  } else {
    soundNotice = line;
  }
}

void SDLCALL SdlBackend::Impl::audioCallback(void* userdata, Uint8* bytes, int length) {
  Impl& s = *static_cast<Impl*>(userdata);
  const double now = steadySeconds();
  auto* out = reinterpret_cast<int16_t*>(bytes);
  const size_t channels = static_cast<size_t>(s.audioChannels);
  const size_t frames = static_cast<size_t>(length) / (sizeof(int16_t) * channels);
  const int gain = s.volume.load(std::memory_order_relaxed);
  for (size_t done = 0; done < frames;) {
    const size_t n = std::min(frames - done, s.mono.size());
    // A buffer larger than the one opened is rendered in slices, each timed as if the
    // device had asked for it on its own.
    s.speaker->render(s.mono.data(), n, now + double(done) / s.audioRate);
    for (size_t i = 0; i < n; ++i) {
      const auto sample = static_cast<int16_t>(s.mono[i] * gain / 100);
      for (size_t c = 0; c < channels; ++c) out[(done + i) * channels + c] = sample;
    }
    done += n;
  }
}

// ---- pace -------------------------------------------------------------------------------

// A speed the viewer chose: the pacer and the sound take it up from this unit, now.
void SdlBackend::Impl::takeSpeedChange(uint64_t unit) {
  ReplayPace* pace = controller.replayPace();
  if (!pace || !pace->takeSpeedChange()) return;
  const double now = steadySeconds();
  pacer.setSpeed(pace->speed());
  pacer.anchor(now, unit);
  if (speaker) speaker->changeSpeed(pace->speed(), now, unit);
}

void SdlBackend::Impl::anchor(double now, uint64_t unit) {
  pacer.anchor(now, unit);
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
    waitForEvents(m, ms);
  }
}

// Waits up to `ms` for events and applies every one that came; the window is drawn again
// if they asked for it.
void SdlBackend::Impl::waitForEvents(Machine& m, int ms) {
  SDL_Event e;
  if (!SDL_WaitEventTimeout(&e, ms)) return;
  fetchedAt = steadySeconds();
  handle(m, e);
  while (SDL_PollEvent(&e)) handle(m, e);
  if (windowLost()) m.requestQuit();
  if (schedule.mustPresent()) present(m);
}

// ---- events -----------------------------------------------------------------------------

void SdlBackend::Impl::pump(Machine& m) {
  syncTextInput(m);
  fetchedAt = steadySeconds();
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
  if (pads && pads->handle(e, m.keyboard)) return;
  switch (e.type) {
    case SDL_QUIT:
      m.requestQuit();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool pressed = e.type == SDL_KEYDOWN;
      // The host's keys never wait for the game's steps (which do not come while the options
      // are open).
      if (controller.key(hostUsageOf(e.key.keysym, pressed), pressed, e.key.repeat != 0,
                         (e.key.keysym.mod & KMOD_ALT) != 0)) {
        // Esc ends a replay at once, paused or not.
        if (controller.replayEndAsked()) m.requestQuit();
        break;
      }
      waitingKeys.push_back(e);
      timeline.push({usageOf(e.key.keysym.scancode), pressed,
                     keyTimes.take(pressed).value_or(eventSeconds(e.key.timestamp))});
      break;
    }
    case SDL_SYSWMEVENT:
      keyTimes.seen(e.syswm, fetchedAt);
      break;
    case SDL_TEXTINPUT:
      if (controller.optionsOpen()) break;  // its key went to the options
      if (!waitingKeys.empty()) {           // it goes with the press before it
        waitingKeys.push_back(e);
        timeline.pushFollower();
        break;
      }
      typed(m, e.text);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          view->redrawAll();
          schedule.redraw();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused = true;
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
      view->redrawAll();
      schedule.redraw();
      break;
    case SDL_RENDER_DEVICE_RESET:
      view->dropTextures();
      schedule.redraw();
      break;
    case SDL_AUDIODEVICEREMOVED:
      if (!e.adevice.iscapture && e.adevice.which == audio)
        closeAudio(tr("the sound device is gone"));
      break;
    default:
      break;
  }
}

// The key events due at this unit, each at the unit its time falls on: a window that was
// slow to fetch them (a slow frame, a busy machine) spaces them as they were typed, and a
// tap always reaches the game.
void SdlBackend::Impl::applyDueKeys(Machine& m) {
  for (size_t due = timeline.takeDue(m.unit(), pacer); due > 0; --due) {
    const SDL_Event e = waitingKeys.front();
    waitingKeys.pop_front();
    if (e.type == SDL_TEXTINPUT) {
      typed(m, e.text);
    } else {
      key(m, e.key);
    }
  }
}

void SdlBackend::Impl::typed(Machine& m, const SDL_TextInputEvent& t) {
  // The text of a key's auto-repeat that the line input ignores goes with it; a replay
  // types only what was recorded.
  if (m.keyboard.gameHandlerInstalled() || std::exchange(dropNextText, false) || options.replay)
    return;
  // Typed text in code page 437: the characters the page has and the font draws (Ñ, á,
  // ¿...); the rest drop out.
  for (char c : typeableCp437(t.text)) m.keyboard.typedEvent(static_cast<uint8_t>(c));
}

void SdlBackend::Impl::key(Machine& m, const SDL_KeyboardEvent& k) {
  const bool pressed = k.type == SDL_KEYDOWN;
  // The text input a press brings comes right after it; only this press decides its fate.
  if (pressed) dropNextText = false;
  const SDL_Scancode sc = k.keysym.scancode;
  if (sc < 0 || sc >= SDL_NUM_SCANCODES) return;
  // A replay plays the recorded keys alone (its own keys, Esc among them, are the host's).
  if (options.replay) return;
  // Every press, the host's auto-repeat included, and every release: the game's handler
  // keeps its own table of keys held, to which a repeat changes nothing; the system's line
  // input takes the editing keys' repeats, as the PC's typematic keyboard gave them.
  if (sc < 256) {
    const bool ignoredRepeat =
        m.keyboard.usageEvent(static_cast<uint8_t>(sc), pressed,
                              pressed ? editingKeyForUsage(static_cast<uint8_t>(sc)) : 0);
    if (pressed) dropNextText = ignoredRepeat;
  }
}

void SdlBackend::Impl::setFullscreen(bool on) {
  if (on == isFullscreen()) return;
  SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // The game has no use for a mouse; in full screen its pointer would sit on the picture.
  SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
  schedule.redraw();
}

// The volume and the mute as the samples take them; sound muted from the start is opened
// when it is first switched on.
void SdlBackend::Impl::setSoundLevel(int percent) {
  volume = percent;
  if (!options.mute && !audioTried) openAudio();
}

std::string SdlBackend::Impl::saveScreenshot(const Image& shot) {
  const auto file = host::saveScreenshot(shot, picturesFolder(), std::time(nullptr));
  std::cerr << "caza: " << tr("screenshot saved as") << " " << utf8Path(file) << "\n";
  return formatMessage(tr("screenshot saved: %s"), utf8Path(file.filename()).c_str());
}

// While the window has no focus, the game stands still: the clock waits here, inside the
// step it reached, so no pass, tune or timer runs; the speaker falls silent and the picture
// stays. When focus comes back, the pace starts afresh from that moment.
void SdlBackend::Impl::pauseWhileUnfocused(Machine& m) {
  const std::string pausedTitle = std::string(windowTitle) + " - " + tr("paused");
  SDL_SetWindowTitle(window, pausedTitle.c_str());
  if (audio) SDL_PauseAudioDevice(audio, 1);
  // The step that opened the options (or lost the focus) may have drawn on after the picture
  // went up with them: the game stands still on its last picture, so that one is shown.
  if (m.display.changed()) present(m);
  while (standsStill() && !m.quitRequested()) {
    waitForEvents(m, pausedWaitMilliseconds);
    if (windowLost()) m.requestQuit();
  }
  SDL_SetWindowTitle(window, windowTitle);
  anchor(steadySeconds(), m.unit());
  if (audio) SDL_PauseAudioDevice(audio, 0);
}

// The game's own art, a sprite drawn from DEDO.BIN, centred on a square (what desktops
// expect of an icon) with its black see-through.
void SdlBackend::Impl::setIcon() {
  const Image& icon = options.icon;
  if (icon.width <= 0 || icon.height <= 0) return;
  const int side = std::max(icon.width, icon.height);
  const int left = (side - icon.width) / 2, top = (side - icon.height) / 2;
  std::vector<uint32_t> argb(static_cast<size_t>(side) * side, 0);
  for (int y = 0; y < icon.height; ++y) {
    for (int x = 0; x < icon.width; ++x) {
      const uint32_t rgb = icon.pixels[static_cast<size_t>(y) * icon.width + x];
      if (rgb != 0) argb[static_cast<size_t>(top + y) * side + left + x] = 0xFF000000u | rgb;
    }
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), side, side, 32, side * 4,
                                                            SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

// ---- pictures ---------------------------------------------------------------------------

void SdlBackend::Impl::present(Machine& m) {
  composePicture(m.display, m.unit(), controller.overlay(), image);
  view->show(image);
  lastShownAt = steadySeconds();
  schedule.shown(m.unit(), m.display);
}

// ---- the backend ------------------------------------------------------------------------

SdlBackend::SdlBackend(SdlOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

SdlBackend::~SdlBackend() = default;

bool SdlBackend::open(Machine& machine, std::string& error) {
  Impl& s = *impl_;
  const auto fail = [&error](const char* what) {
    error = formatMessage(tr("%s (SDL: %s)"), what, SDL_GetError());
    return false;
  };
  if (!s.options.allowInvisibleDisplay && !offerOnlyRealDisplays()) {
    error = noDisplayMessage(std::string("SDL_VIDEODRIVER=") + std::getenv("SDL_VIDEODRIVER"));
    return false;
  }
  // Before SDL's own connection to the display, so that it asks beside SDL's start.
  GlProbe glProbe;
  treatWindowLossAsClose();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = noDisplayMessage(std::string("SDL: ") + SDL_GetError());
    return false;
  }
  s.sdlStarted = true;

  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {};
  const WindowSize size = openingWindowSize(s.options.scale, usable.w, usable.h);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (s.options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const auto kept = keptWindowPlace(s.options);
  const WindowRect place =
      kept ? kept->window
           : WindowRect{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h};
  s.window = SDL_CreateWindow(windowTitle, place.x, place.y, place.w, place.h, flags);
  if (!s.window) return fail(tr("cannot open the window"));
  liveOnAfterConnectionLoss(s.window);
  s.setIcon();

  const ChosenRenderer chosen = chooseRenderer(s.window, glProbe);
  s.renderer = chosen.renderer;
  if (!s.renderer) return fail(tr("cannot draw in the window"));
  // After the renderer: making one may open the window anew, and the new one would not
  // have the least size.
  SDL_SetWindowMinimumSize(s.window, smallestWindowW, smallestWindowH);
  if (kept) {
    placeShownWindow(s.window, kept->window, kept->usable);
  } else if (!s.options.fullscreen) {
    fitShownWindowWithFrame(s.window, s.options.scale, {usable.x, usable.y, usable.w, usable.h});
  }
  // In full screen, the place it will have on leaving it.
  s.placeNoted = windowPlaceNow(s.window).value_or(place);
  if (s.options.vsync && requestVsync(s.renderer)) s.vsyncPeriod = refreshSeconds(s.window);
  s.view = std::make_unique<ScreenView>(s.renderer, chosen.onCpu);
  if (s.options.fullscreen) SDL_ShowCursor(SDL_DISABLE);

  SystemKeyTimes::watch();
  // SDL starts with text input on; it is wanted only while the game reads a line.
  SDL_StopTextInput();
  s.textInput = false;

  if (s.options.mute) {
    std::cerr << "caza: " << formatMessage(tr("no sound (%s)"), "--mute") << "\n";
  } else {
    s.openAudio();
  }
  s.pads = std::make_unique<Gamepads>();
  s.pads->setIgnored(s.options.replay);
  if (s.options.replay) s.controller.watchReplay(s.options.speed);
  s.controller.watch(machine);
  s.controller.showReplayKeys(s.options.replay);
  s.controller.steer(s.pads->mapping());
  s.controller.start();
  s.noticesShown = true;
  if (!s.soundNotice.empty()) postNotice(s.soundNotice);
  s.schedule.startAt(machine.unit());
  s.schedule.setOverlay(&s.controller.overlay());
  s.present(machine);
  return true;
}

void SdlBackend::idle(Machine& machine) {
  Impl& s = *impl_;
  // Nothing more is asked of a server that is gone; the game ends as the window closes.
  if (connectionLost()) {
    machine.requestQuit();
    return;
  }
  if (s.standsStill()) s.pauseWhileUnfocused(machine);
  const uint64_t unit = machine.unit();
  s.takeSpeedChange(unit);
  const double now = steadySeconds();
  const Pace pace = s.pacer.step(unit, now);
  // The sound follows the same mapping, so a stall moves it too.
  if (pace.restarted && s.speaker) s.speaker->setAnchor(now, unit);
  // The common case, a busy poll a unit or so ahead of real time, costs a clock reading.
  // A sleep fetches the events itself, in its wait.
  if (!pace.sleep && unit - s.lastPumpUnit >= pumpEveryUnits) s.pump(machine);
  s.applyDueKeys(machine);
  if (machine.quitRequested()) return;
  // A picture held back for the refresh is shown at a later step: the screen stays changed.
  if (s.schedule.due(unit, machine.display, pace.onTime) && s.refreshedSinceShown(now)) {
    s.present(machine);
  }
  if (pace.sleep) {
    s.sleepUntil(machine, now + pace.ahead);
    s.applyDueKeys(machine);
  }
}

void SdlBackend::presentNow(Machine& machine) {
  if (!impl_->view || connectionLost()) return;
  composePicture(machine.display, machine.unit(), impl_->controller.overlay(), impl_->image);
  impl_->view->show(impl_->image);
  impl_->lastShownAt = steadySeconds();
  impl_->schedule.holdShown(machine.unit(), machine.display);
}

void SdlBackend::speakerChanged(uint64_t unit, uint16_t divisor) {
  Impl& s = *impl_;
  if (!s.speaker) return;
  s.ensureAnchored(unit);
  s.speaker->push(unit, divisor);
}

void SdlBackend::holdUnderOptions() {
  if (!impl_->controller.optionsOpen()) impl_->controller.toggleOptions();
}

void SdlBackend::setPadKeys(const PadKeys& keys) {
  if (impl_->pads) impl_->pads->setKeys(keys);
}

void SdlBackend::setGameKeys(const std::array<uint8_t, 6>& keys) {
  impl_->controller.showGameKeys(keys);
}

std::optional<std::filesystem::path> sdlUserDataFolder() {
  // No organisation: the folder is the program's own, e.g. ~/.local/share/caza/.
  char* path = SDL_GetPrefPath("", "caza");
  if (!path) return std::nullopt;
  // SDL names it in UTF-8.
  std::filesystem::path folder = pathFromUtf8(path);
  SDL_free(path);
  return folder;
}

}  // namespace host
