/*
 * Shows messages and yes/no questions in SDL dialog boxes, or writes them to stderr where no box
 * can be shown. showMessage and confirm both ask messageBoxesAvailable first, and also fall back
 * to stderr if SDL reports a failure. The switch behind setMessageBoxesEnabled is one atomic flag
 * for the whole process.
 */
#include <kit/message_box.h>

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace kit {
namespace {

std::atomic<bool> gEnabled{true};

bool isHeadlessDriver(const char* driver) {
  // A null driver name counts as not headless, which covers an unset SDL_VIDEODRIVER.
  return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0 ||
                    std::strcmp(driver, "evdev") == 0);
}

Uint32 sdlFlags(MessageKind kind) {
  switch (kind) {
    case MessageKind::Warning: return SDL_MESSAGEBOX_WARNING;
    case MessageKind::Error: return SDL_MESSAGEBOX_ERROR;
    case MessageKind::Info: break;
  }
  return SDL_MESSAGEBOX_INFORMATION;
}

const char* label(MessageKind kind) {
  switch (kind) {
    case MessageKind::Warning: return "warning";
    case MessageKind::Error: return "error";
    case MessageKind::Info: break;
  }
  return "info";
}

} // namespace

void setMessageBoxesEnabled(bool enabled) { gEnabled = enabled; }

bool messageBoxesAvailable() {
  if (!gEnabled) return false;
  // Once video is running, the driver in use decides. Before that, the environment has to serve,
  // and a display variable that is set but empty counts as unset.
  if (SDL_WasInit(SDL_INIT_VIDEO)) return !isHeadlessDriver(SDL_GetCurrentVideoDriver());
  if (isHeadlessDriver(std::getenv("SDL_VIDEODRIVER"))) return false;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

void showMessage(std::string_view title, std::string_view text, MessageKind kind) {
  // The copies supply the terminating null that SDL and fprintf need and a string_view may lack.
  std::string t(title), m(text);
  if (messageBoxesAvailable() && SDL_ShowSimpleMessageBox(sdlFlags(kind), t.c_str(), m.c_str(), nullptr) == 0)
    return;
  std::fprintf(stderr, "[%s] %s: %s\n", label(kind), t.c_str(), m.c_str());
  std::fflush(stderr);
}

bool confirm(std::string_view title, std::string_view text, bool headlessAnswer) {
  std::string t(title), m(text);
  if (messageBoxesAvailable()) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
    };
    SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, nullptr, t.c_str(), m.c_str(), 2, buttons, nullptr};
    // Stays -1 if the box is closed without a button, so only an explicit Yes returns true.
    int chosen = -1;
    if (SDL_ShowMessageBox(&box, &chosen) == 0) return chosen == 1;
  }
  // Records the answer that was assumed along with the question.
  std::fprintf(stderr, "[question] %s: %s -> %s\n", t.c_str(), m.c_str(), headlessAnswer ? "yes" : "no");
  std::fflush(stderr);
  return headlessAnswer;
}

} // namespace kit
