/*
 * Reads and writes clipboard text through SDL while its video subsystem is up, and keeps the last
 * text set in a mutex-guarded local copy for when it is not.
 */
#include <kit/clipboard.h>

#include <kit/codepage.h>

#include <SDL.h>

#include <mutex>

namespace kit {
namespace {

std::mutex gMutex;
std::string gLocal;

bool systemClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

} // namespace

bool setClipboardText(std::string_view utf8) {
  std::string text(utf8);
  {
    std::lock_guard lock(gMutex);
    gLocal = text;
  }
  return !systemClipboard() || SDL_SetClipboardText(text.c_str()) == 0;
}

std::string clipboardText() {
  if (systemClipboard()) {
    if (char* text = SDL_GetClipboardText()) {
      std::string result = text;
      SDL_free(text);
      // An empty string is believed only if SDL also reports no text; otherwise the local copy
      // answers.
      if (!result.empty() || !SDL_HasClipboardText()) return result;
    }
  }
  std::lock_guard lock(gMutex);
  return gLocal;
}

bool hasClipboardText() { return !clipboardText().empty(); }

bool setClipboardBytes(std::string_view bytes, int codepage) { return setClipboardText(toUtf8(bytes, codepage)); }

std::string clipboardBytes(int codepage) { return fromUtf8(clipboardText(), codepage); }

} // namespace kit
