/*
 * Writes SDL events as script lines made of a frame number, a verb and its details, ready for
 * replay. open() starts the file with the seed and frame step, record() turns an event into a line
 * through line(), and close() adds the ending and commits the file. Write and commit failures
 * during a session go to reportOutputFailure(). lastFrame_ holds the highest frame seen, which
 * open() and the destructor use to end a recording that is still open.
 */
#include <kit/recorder.h>

#include <kit/output_failure.h>
#include <kit/vkeys.h>

#include <SDL.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace kit {
namespace {

std::string keyName(SDL_Scancode scancode) {
  int vk = vkFromScancode(scancode);
  if (vk == 0) return {};
  std::string_view name = vkName(vk);
  // A name is used only when it reads back as the same code; otherwise the code is written in hex,
  // as in 0x07 for 7.
  if (!name.empty() && vkFromName(name) == vk) return std::string(name);
  char number[8];
  std::snprintf(number, sizeof number, "0x%02X", vk);
  return number;
}

const char* buttonName(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return "left";
    case SDL_BUTTON_RIGHT: return "right";
    case SDL_BUTTON_MIDDLE: return "middle";
    case SDL_BUTTON_X1: return "x1";
    case SDL_BUTTON_X2: return "x2";
    default: return nullptr;
  }
}

// A script line holds one line of text: typed line breaks cannot be written.
bool writableText(const char* text) {
  if (!*text) return false;
  for (const char* c = text; *c; ++c)
    if (*c == '\n' || *c == '\r') return false;
  return true;
}

} // namespace

Recorder::~Recorder() { close(lastFrame_); }

bool Recorder::open(const std::filesystem::path& file, std::string_view program, uint32_t seed, double frameMs) {
  close(lastFrame_);
  // Reset after the old recording was closed with its own last frame. Starting from -1 makes a
  // recording without events end in "0 quit".
  lastFrame_ = -1;
  char seedAndStep[96];
  // Seventeen significant digits bring a double back exactly, so the replay runs with the same
  // frame step.
  std::snprintf(seedAndStep, sizeof seedAndStep, "--seed %" PRIu32 " --frame-ms %.17g", seed, frameMs);
  char first[96];
  std::snprintf(first, sizeof first, "# seed %" PRIu32 " frame-ms %.17g\n", seed, frameMs);
  const std::string header =
      first + ("# recorded from " + std::string(program) + "; replay: " + seedAndStep + " --script FILE\n");
  // The header reaches the disk at once: a disk that cannot take it is found before the session.
  return file_.open(file) && file_.write(header) && file_.flush();
}

bool Recorder::isOpen() const { return file_.isOpen(); }

void Recorder::append(const std::string& text) {
  if (file_.write(text) && file_.flush()) return;
  reportOutputFailure("cannot record the session: " + file_.error());
}

std::string Recorder::line(long frame, const SDL_Event& event) {
  std::string at = std::to_string(frame) + " ";
  auto position = [](int x, int y) { return " " + std::to_string(x) + " " + std::to_string(y); };
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      std::string key = keyName(event.key.keysym.scancode);
      if (key.empty()) return {};
      const char* verb = event.type == SDL_KEYUP ? "keyup " : event.key.repeat ? "keyrepeat " : "keydown ";
      return at + verb + key;
    }
    case SDL_MOUSEMOTION:
      return at + "mousemove" + position(event.motion.x, event.motion.y);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const char* button = buttonName(event.button.button);
      if (!button) return {};
      return at + (event.type == SDL_MOUSEBUTTONDOWN ? "mousedown " : "mouseup ") + button +
             position(event.button.x, event.button.y);
    }
    case SDL_MOUSEWHEEL: {
      int sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
      // The flipped direction is folded into the numbers, so the script needs no flag for it.
      // Vertical comes first and horizontal only when it is not zero: "wheel 1" or "wheel 1 -2".
      int dy = sign * event.wheel.y, dx = sign * event.wheel.x;
      if (dx == 0 && dy == 0) return {};
      return at + "wheel " + std::to_string(dy) + (dx ? " " + std::to_string(dx) : "");
    }
    case SDL_TEXTINPUT:
      if (!writableText(event.text.text)) return {};
      return at + "text " + event.text.text;
    case SDL_QUIT:
      return at + "quit";
    case SDL_WINDOWEVENT:
      // Closing the window and quitting give the same script line.
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) return at + "quit";
      // The program lets go of held keys and buttons then.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) return at + "focuslost";
      return {};
    default:
      return {};
  }
}

void Recorder::record(long frame, const SDL_Event& event) {
  if (!isOpen()) return;
  // Raised before the line is built, so an event that leaves no line still counts towards the
  // session's length.
  lastFrame_ = std::max(lastFrame_, frame);
  std::string text = line(frame, event);
  if (text.empty()) return;
  // Handed over at once, so a session that ends in a crash still leaves its input (in the
  // temporary file beside the recording's name).
  append(text + "\n");
}

void Recorder::close(long lastFrame) {
  if (!isOpen()) return;
  // The quit falls one frame after the last: a session that ended after frame 120 gets "121 quit",
  // which lets the replay run frame 120 as well.
  append("# the session ended after frame " + std::to_string(lastFrame) + "\n" + std::to_string(lastFrame + 1) + " quit\n");
  // Checked again because the append above may have failed; a file that is no longer open is not
  // committed, and its failure has already been reported.
  if (isOpen() && !file_.commit()) reportOutputFailure("cannot record the session: " + file_.error());
}

} // namespace kit
