#pragma once
// A harness script: timed input events, one a line (the format is in kit/harness.h).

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

class Script {
 public:
  // Throws HarnessError naming the line of the first mistake.
  static Script parse(std::string_view text);
  static Script load(const std::filesystem::path& path);

  const std::vector<ScriptEvent>& events() const { return events_; } // in frame order
  std::vector<ScriptEvent> at(long frame) const;
  long lastFrame() const { return events_.empty() ? -1 : events_.back().frame; }

 private:
  std::vector<ScriptEvent> events_;
};

} // namespace kit
