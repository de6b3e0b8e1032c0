// SPDX-License-Identifier: GPL-3.0-or-later
#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "host/sdl/gl_probe.h"
#include "host/sdl/renderer_choice.h"
#include "host/sdl/xlib_calls.h"

namespace host {
namespace {

// Long enough for a loaded machine to load a rasterizer; past it the renderer is made and
// judged as before.
constexpr int answerWaitMilliseconds = 3000;

// GLX's few names used here (their headers are not needed for them).
constexpr int glxRgba = 4, glxDoubleBuffer = 5;
using GlxContext = void*;

// Where SDL_CreateRenderer(-1, SDL_RENDERER_ACCELERATED) would try SDL's OpenGL renderer first,
// on GLX, with the library the probe loads too. (That SDL runs on X is known only once it
// has started.)
bool sdlDrawsThroughGlx() {
  if (!std::getenv("DISPLAY") || SDL_GetHint(SDL_HINT_RENDER_DRIVER) ||
      SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE)) {
    return false;
  }
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) != 0) return false;
    if (info.flags & SDL_RENDERER_ACCELERATED) {
      return info.name && std::string_view(info.name) == "opengl";
    }
  }
  return false;
}

// A child forked from a process with threads could find a lock held by one that is not
// copied into it.
bool singleThreaded() {
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return false;
  int count = 0;
  while (const dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] != '.') ++count;
  }
  closedir(tasks);
  return count == 1;
}

template <typename F>
F symbol(void* library, const char* name) {
  return library ? reinterpret_cast<F>(dlsym(library, name)) : nullptr;
}

// The child ends at once on an X error, without the parent's exit handlers (their buffers
// are the parent's to write).
int endOnXError(Display*, XErrorEvent*) {
  _exit(0);
}
int endOnXIoError(Display*) {
  _exit(0);
}

// In the child: '1' for a graphics card, '0' for a software rasterizer, nothing when no
// context could be made.
[[noreturn]] void askAndEnd(int out) {
  // What the driver says as it loads is said again by the game's own renderer where it is
  // made; where it is not, it has no bearing on the game.
  if (const int null = open("/dev/null", O_WRONLY); null >= 0) dup2(null, STDERR_FILENO);
  signal(SIGINT, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
  const char* glLibrary = std::getenv("SDL_OPENGL_LIBRARY");
  void* gl = dlopen(glLibrary ? glLibrary : "libGL.so.1", RTLD_NOW | RTLD_GLOBAL);
  const auto openDisplay = xlibCall<Display* (*)(const char*)>("XOpenDisplay");
  const auto setError = xlibCall<XErrorHandler (*)(XErrorHandler)>("XSetErrorHandler");
  const auto setIoError = xlibCall<XIOErrorHandler (*)(XIOErrorHandler)>("XSetIOErrorHandler");
  const auto createColormap =
      xlibCall<Colormap (*)(Display*, Window, Visual*, int)>("XCreateColormap");
  const auto createWindow =
      xlibCall<Window (*)(Display*, Window, int, int, unsigned, unsigned, unsigned, int, unsigned,
                          Visual*, unsigned long, XSetWindowAttributes*)>("XCreateWindow");
  const auto chooseVisual = symbol<XVisualInfo* (*)(Display*, int, int*)>(gl, "glXChooseVisual");
  const auto createContext =
      symbol<GlxContext (*)(Display*, XVisualInfo*, GlxContext, Bool)>(gl, "glXCreateContext");
  const auto makeCurrent = symbol<Bool (*)(Display*, Window, GlxContext)>(gl, "glXMakeCurrent");
  const auto getString = symbol<const unsigned char* (*)(unsigned)>(gl, "glGetString");
  Display* display = openDisplay ? openDisplay(nullptr) : nullptr;
  if (!display || !setError || !setIoError || !createColormap || !createWindow || !chooseVisual ||
      !createContext || !makeCurrent || !getString) {
    _exit(0);
  }
  setError(endOnXError);
  setIoError(endOnXIoError);
  int attributes[] = {glxRgba, glxDoubleBuffer, None};
  XVisualInfo* visual = chooseVisual(display, DefaultScreen(display), attributes);
  if (!visual) _exit(0);
  // A window never shown, for the context to be current on.
  const Window root = RootWindow(display, visual->screen);
  XSetWindowAttributes set{};
  set.colormap = createColormap(display, root, visual->visual, AllocNone);
  const Window window = createWindow(display, root, 0, 0, 1, 1, 0, visual->depth, InputOutput,
                                     visual->visual, CWColormap, &set);
  const GlxContext context = createContext(display, visual, nullptr, True);
  if (!context || !makeCurrent(display, window, context)) _exit(0);
  const unsigned char* name = getString(glRendererName);
  if (!name) _exit(0);
  const char answer = namesSoftwareRasterizer(reinterpret_cast<const char*>(name)) ? '0' : '1';
  if (write(out, &answer, 1) != 1) _exit(0);
  _exit(0);
}

}  // namespace

GlProbe::GlProbe() {
  if (!sdlDrawsThroughGlx() || !singleThreaded()) return;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return;
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    askAndEnd(ends[1]);
  }
  close(ends[1]);
  if (child < 0) {
    close(ends[0]);
    return;
  }
  child_ = child;
  answer_ = ends[0];
}

GlProbe::~GlProbe() {
  end();
}

std::optional<bool> GlProbe::drawsOnGraphicsCard() {
  if (answer_ < 0) return std::nullopt;
  std::optional<bool> onCard;
  const char* driver = SDL_GetCurrentVideoDriver();
  pollfd wait{answer_, POLLIN, 0};
  char answer = 0;
  if (driver && std::string_view(driver) == "x11" && poll(&wait, 1, answerWaitMilliseconds) == 1 &&
      read(answer_, &answer, 1) == 1) {
    onCard = answer == '1';
  }
  end();
  return onCard;
}

void GlProbe::end() {
  if (answer_ >= 0) close(answer_);
  answer_ = -1;
  if (child_ <= 0) return;
  // A child that answered is ending anyway; one that did not is not waited for.
  kill(child_, SIGKILL);
  waitpid(child_, nullptr, 0);
  child_ = -1;
}

}  // namespace host
