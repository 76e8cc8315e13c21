#pragma once
// A harness script: timed input events, one a line (the format is in kit/harness.h).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

struct ScriptEvent {
  enum class Kind { KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, Wheel, Text, FocusLost, Quit };
  long frame = 0;
  Kind kind = Kind::Quit;
  int vk = 0;
  int button = 0;          // SDL_BUTTON_LEFT...
  int x = 0, y = 0;
  bool hasPosition = false;
  int wheelX = 0, wheelY = 0;
  std::string text;
  bool repeat = false;     // KeyDown: an auto-repeat
  int line = 0;            // where it stands in the file
};

// SDL's event queue holds 65,535 events; a frame's events must fit with room for the
// system's own, or some would be lost.
constexpr int kMaxScriptEventsPerFrame = 60000;
// A script is held in memory as its text plus 16 bytes an event line; recordings of long sessions
// are a few MB an hour.
constexpr size_t kMaxScriptBytes = size_t(64) << 20;

// SDL's text event holds at most 31 bytes: longer text goes in pieces cut between characters
// (or where an event is full when the bytes are not UTF-8).
std::vector<std::string_view> textPieces(std::string_view text);

class Script {
 public:
  // Throws HarnessError naming the line of the first mistake, or of the event that makes its
  // frame hold more than kMaxScriptEventsPerFrame SDL events.
  static Script parse(std::string_view text);
  // Also refuses a folder and a file larger than kMaxScriptBytes.
  static Script load(const std::filesystem::path& path);

  std::vector<ScriptEvent> events() const; // in frame order, file order within a frame
  std::vector<ScriptEvent> at(long frame) const;
  long lastFrame() const { return lastFrame_; }

 private:
  // One event line: its frame, where it starts in text_, its line number. The events are read
  // from the text again when their frame comes, so memory stays near the script's size.
  struct Entry {
    int64_t frame;
    uint32_t offset;
    uint32_t line;
  };
  void addEvents(std::vector<ScriptEvent>& out, const Entry& entry, bool releaseHalf) const;

  std::string text_;
  std::vector<Entry> entries_; // by frame, then by line
  long lastFrame_ = -1;
};

} // namespace kit
