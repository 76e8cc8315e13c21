#pragma once
// The console: a panel over the top of the screen with a scroll-back of lines and an input
// line. The key left of 1 (` and ~) opens and closes it; while it is open it owns the
// keyboard. Keys: letters type at the caret, Left/Right/Home/End move it, Backspace/Delete
// erase, Up/Down recall earlier lines, PageUp/PageDown (and the wheel) scroll the lines back,
// Enter runs the line, Escape clears it. A line's first word names a command; a procedure
// also gets the rest of the line. Texts are Windows-1251.

#include <omega/entry_points.h>

#include <kit/input.h>

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace omega_engine {

class Console {
 public:
  static constexpr int kToggleKey = 0xC0; // VK_OEM_3
  // The input line takes this many bytes (commands are short); lines added by the program
  // are cut at kMaxAddedLine.
  static constexpr size_t kMaxInputLine = 255;
  static constexpr size_t kMaxAddedLine = 4096;

  bool active() const { return active_; }
  void setActive(bool active) { active_ = active; }
  void setOptions(int font, int x, int y, int lines, uint32_t colour, int backgroundAlpha);
  int font() const { return font_; }

  void registerCommand(const std::string& name, OE_Procedure procedure);
  void registerProcedure(const std::string& name, OE_TextProcedure procedure);
  void addString(const std::string& line);

  // A key or character while the console is open.
  void handle(const kit::InputEvent& event);
  // Runs a line as if typed and entered.
  void execute(const std::string& line);

  // Draws the panel with the given screen size (nothing while closed).
  void draw(int screenWidth, int screenHeight) const;

  const std::deque<std::string>& lines() const { return lines_; }
  const std::string& inputLine() const { return input_; }
  size_t caret() const { return caret_; }
  int scroll() const { return scroll_; }
  // How many times a line was broken into rows: once when it is added, again only when the
  // panel's width or font changes.
  size_t linesMeasured() const { return linesMeasured_; }
  // The rows line i was broken into when it was last drawn.
  const std::vector<std::string>& rowsOf(size_t i) const { return rows_.at(i); }

 private:
  struct Command {
    OE_Procedure command = nullptr;
    OE_TextProcedure procedure = nullptr;
  };
  void handleKey(int vk);
  void recall(int step);
  int visibleRows(int screenHeight) const;
  std::vector<std::string> wrap(const std::string& line, float width) const;
  // Brings every line's rows up to date for this width and font.
  void measure(float width) const;
  void dropOldestLine();

  bool active_ = false;
  int font_ = 0;
  int x_ = 0, y_ = 0;
  size_t maxLines_ = 100;
  uint32_t colour_ = 0xFFFFFF;
  int backgroundAlpha_ = 200;

  std::map<std::string, Command> commands_; // by lower-case name
  std::deque<std::string> lines_;
  // The rows of each line as last drawn (empty until measured), and what they were measured for.
  mutable std::deque<std::vector<std::string>> rows_;
  mutable float rowsWidth_ = -1;
  mutable int rowsFont_ = 0;
  mutable size_t linesMeasured_ = 0;
  std::string input_;
  size_t caret_ = 0;
  std::vector<std::string> history_;
  size_t historyIndex_ = 0; // history_.size(): the line being typed
  std::string typedBeforeRecall_;
  int scroll_ = 0;          // rows scrolled back from the newest
};

} // namespace omega_engine
