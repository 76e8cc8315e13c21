/*
 * Builds the about text by probing the machine, shows it in a modal SDL box and exports the
 * version numbers. vskVersionInfo() enters showAboutBox(), which takes the text from aboutText()
 * once, reshapes it for display and shows the box again after each Help press. The probes run
 * afresh for each text, and what they open they close again.
 */
#include "services/about.h"

#include <SDL.h>
#include <kit/message_box.h>

#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>

#include <vsk/vsk.h>

#include "core/export_helpers.h"
#include "core/image_loading.h"

extern char** environ;

namespace vsk {

namespace {

bool audioCanOpen() {
  bool started = false;
  // Remembers whether audio was started here, so the quit below leaves a subsystem the host
  // already runs alone.
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
      return false;
    started = true;
  }
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  // A null name asks for the default playback device. With no allowed changes SDL converts to this
  // format itself, so a device with another native rate still counts.
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device != 0)
    SDL_CloseAudioDevice(device);
  if (started)
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return device != 0;
}

// Only creates a TCP socket and connects nowhere, so OK does not mean the network is reachable.
bool socketsWork() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0)
    return false;
  close(s);
  return true;
}

const char* mark(bool ok) { return ok ? "OK" : "-"; }

std::string makerPage() {
  const char* setting = std::getenv("VSK_MAKER_PAGE");
  std::string_view page = setting ? setting : "";
  if (page.starts_with("https://") || page.starts_with("http://"))
    return std::string(page);
  return kMakerPage;
}

// The about text as one SDL message box shows it.
std::string displayText(const std::string& text) {
  std::string shown;
  for (char c : text)
    if (c == '\t')
      shown += "  ";
    else if (c != '\r')
      shown += c;
  return shown;
}

} // namespace

std::string aboutText() {
  std::string t = "Vessik\r\n\r\n";
  t += "Library version:\t" + std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "\r\n";
  t += "GDI Render:\tOK\r\n";
  t += "DirectX Render:\t-\r\n";
  t += "OpenGL Render:\t-\r\n";
  t += std::string("GDIplus library:\t") + mark(imageLibraryAvailable()) + "\r\n";
  t += std::string("Sound Api:\t") + mark(audioCanOpen()) + "\r\n";
  t += std::string("WinSocket Api:\t") + mark(socketsWork());
  return t;
}

bool openMakerPage() {
  std::string page = makerPage();
  char program[] = "xdg-open";
  char* argv[] = {program, page.data(), nullptr};
  pid_t pid = 0;
  // Success means only that the process started, not that a page opened.
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0)
    return false;
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach(); // no zombie left behind
  return true;
}

void showAboutBox(void* window) {
  std::string text = aboutText();
  if (!kit::messageBoxesAvailable()) {
    std::fprintf(stderr, "Game engine\n%s\n", displayText(text).c_str());
    return;
  }
  std::string shown = displayText(text);
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"},
      {0, 1, "Help"},
  };
  SDL_MessageBoxData box{};
  box.flags = SDL_MESSAGEBOX_INFORMATION;
  // Only the game window is taken as the owner: anything else might not be a window at all.
  box.window = window && window == vskWindow() ? static_cast<SDL_Window*>(window) : nullptr;
  box.title = "Game engine";
  box.message = shown.c_str();
  box.numbuttons = 2;
  box.buttons = buttons;
  for (;;) {
    int pressed = 0;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
      std::fprintf(stderr, "Game engine\n%s\n", shown.c_str());
      return;
    }
    // Help has id 1 and goes round again; OK gives 0, and a box closed without a button gives -1.
    if (pressed != 1)
      return;
    if (!openMakerPage())
      std::fprintf(stderr, "vsk: xdg-open could not be started for %s\n", makerPage().c_str());
  }
}

} // namespace vsk

using namespace vsk;

extern "C" {

// Major in the low byte, minor in the high byte: 1.0 gives 1, and 2.3 would give 2 + 768 = 770.
VSK_API uint16_t vskVersion(void) { return uint16_t(kVersionMajor + 256 * kVersionMinor); }

// The headers the library was built with are its own version.
VSK_API void vskGetLibraryVersion(int* major, int* minor, int* patch) {
  if (major)
    *major = VSK_VERSION_MAJOR;
  if (minor)
    *minor = VSK_VERSION_MINOR;
  if (patch)
    *patch = VSK_VERSION_PATCH;
}

VSK_API void vskVersionInfo(void* owner, void* instance, const char* commandLine, int32_t show) {
  (void)instance, (void)commandLine, (void)show;
  // Building the strings or starting the waiting thread can throw, and no exception may cross the
  // C interface.
  try {
    showAboutBox(owner);
  } catch (...) {
    setLastError(kErrorConstruction);
  }
}

}
