/*
 * Keeps a bounded list of text lines and an editable input line, runs entered lines as registered
 * procedures and paints both over the screen. Events come in through handle, which edits the input
 * or, on Enter, passes it to execute; that echoes the line and looks up its first word. Each entry
 * of lines_ has a partner in rows_ with its wrapped form, left empty by addString and filled by
 * measure at the next draw, so the two deques must grow and shrink together.
 */
#include "console.h"

#include "drawing.h"

#include <kit/codepage.h>
#include <kit/translation.h>
#include <kit/vkeys.h>

#include <algorithm>

namespace omega_engine {

namespace {

// Folds A to Z alone; bytes above 127 pass unchanged, so Cyrillic command names must match in
// case.
std::string lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

constexpr const char* kPrompt = "> ";
constexpr int kMargin = 4;
constexpr size_t kHistory = 100;

} // namespace

void Console::setOptions(int font, int x, int y, int lines, uint32_t colour, int backgroundAlpha) {
  font_ = font;
  x_ = x;
  y_ = y;
  // The clamp comes before the cast because a negative count would turn into a huge size_t: -5
  // becomes 1. Keeping at least one line also means addString cannot drop the line it has just
  // added.
  maxLines_ = static_cast<size_t>(std::clamp(lines, 1, 10000));
  colour_ = colour;
  backgroundAlpha_ = std::clamp(backgroundAlpha, 0, 255);
  while (lines_.size() > maxLines_) dropOldestLine();
}

void Console::dropOldestLine() {
  lines_.pop_front();
  rows_.pop_front();
}

void Console::registerCommand(const std::string& name, OE_Procedure procedure) {
  // Both kinds of procedure share one map, so registering a name again replaces the earlier entry
  // whichever kind it was. One pointer of the pair is set and the other null, which is how execute
  // picks the call.
  if (!name.empty() && procedure) commands_[lower(name)] = Command{procedure, nullptr};
}

void Console::registerProcedure(const std::string& name, OE_TextProcedure procedure) {
  if (!name.empty() && procedure) commands_[lower(name)] = Command{nullptr, procedure};
}

void Console::addString(const std::string& line) {
  lines_.push_back(line.substr(0, kMaxAddedLine));
  rows_.emplace_back();
  while (lines_.size() > maxLines_) dropOldestLine();
  // New text brings the view back to the newest rows.
  scroll_ = 0;
}

void Console::execute(const std::string& typed) {
  const size_t start = typed.find_first_not_of(' ');
  if (start == std::string::npos) return;
  const std::string line = typed.substr(start);
  // The echo goes in before the lookup, so whatever the command prints lands below it.
  addString(line);
  const size_t space = line.find(' ');
  const std::string name = line.substr(0, space);
  // "say hi there" gives the name "say" and the argument "hi there"; a line without a space gives
  // an empty argument, not a null one.
  const std::string argument = space == std::string::npos ? std::string() : line.substr(space + 1);
  auto found = commands_.find(lower(name));
  if (found == commands_.end()) {
    addString(kit::fromUtf8(_("Неизвестная команда: "), kit::codepage::Cyrillic) + name);
    return;
  }
  // The procedure may register or run other commands; copy it out first.
  const Command command = found->second;
  if (command.command) command.command();
  else command.procedure(argument.c_str());
}

void Console::handle(const kit::InputEvent& event) {
  using Type = kit::InputEvent::Type;
  if (event.type == Type::KeyDown) {
    handleKey(event.vk);
  } else if (event.type == Type::Char && event.byte >= 32 && input_.size() < kMaxInputLine) {
    // caret_ must stay within 0 and input_.size(): insert throws beyond the end.
    input_.insert(caret_, 1, static_cast<char>(event.byte));
    ++caret_;
  } else if (event.type == Type::Wheel) {
    scroll_ = std::max(0, scroll_ + event.wheelY);
  }
}

void Console::handleKey(int vk) {
  namespace vk_ = kit::vk;
  switch (vk) {
    case vk_::Return: {
      // The input is copied and cleared before execute runs, so a command that reads the console
      // finds an empty input line.
      const std::string line = input_;
      input_.clear();
      caret_ = 0;
      // Blank lines and a repeat of the latest entry are not stored. One Enter adds at most one
      // entry, so erasing one is enough to hold the cap.
      if (line.find_first_not_of(' ') != std::string::npos &&
          (history_.empty() || history_.back() != line))
        history_.push_back(line);
      if (history_.size() > kHistory) history_.erase(history_.begin());
      historyIndex_ = history_.size();
      execute(line);
      break;
    }
    case vk_::Back:
      if (caret_ > 0) input_.erase(--caret_, 1);
      break;
    case vk_::Delete:
      if (caret_ < input_.size()) input_.erase(caret_, 1);
      break;
    case vk_::Left:
      if (caret_ > 0) --caret_;
      break;
    case vk_::Right:
      if (caret_ < input_.size()) ++caret_;
      break;
    case vk_::Home: caret_ = 0; break;
    case vk_::End: caret_ = input_.size(); break;
    case vk_::Up: recall(-1); break;
    case vk_::Down: recall(+1); break;
    case vk_::Prior: scroll_ += 5; break;
    case vk_::Next: scroll_ = std::max(0, scroll_ - 5); break;
    case vk_::Escape:
      input_.clear();
      caret_ = 0;
      historyIndex_ = history_.size();
      break;
    default: break;
  }
}

// With history "a", "b" and "c" half typed, Up saves "c" and shows "b", Up again shows "a", and
// two Downs return to "b" and then "c". Edits made to a recalled line are not written back to
// history_.
void Console::recall(int step) {
  if (history_.empty()) return;
  if (historyIndex_ == history_.size()) typedBeforeRecall_ = input_;
  if (step < 0 && historyIndex_ > 0) --historyIndex_;
  else if (step > 0 && historyIndex_ < history_.size()) ++historyIndex_;
  else return;
  input_ = historyIndex_ == history_.size() ? typedBeforeRecall_ : history_[historyIndex_];
  caret_ = input_.size();
}

int Console::visibleRows(int screenHeight) const {
  const int h = std::max(1, lineHeight(font_));
  // One row is held back for the input line. A height of 600 with rows of 16 gives (300 - 8) / 16
  // - 1 = 17 rows, and draw then makes a panel of 18 * 16 + 8 = 296 pixels, within the upper half.
  return std::max(1, (screenHeight / 2 - 2 * kMargin) / h - 1);
}

std::vector<std::string> Console::wrap(const std::string& line, float width) const {
  // Each character's advance once; a row ends at the last space that fits, or inside a word too
  // long for a row (at least one character a row).
  std::vector<float> advance(line.size());
  for (size_t i = 0; i < line.size(); ++i) advance[i] = textWidth(font_, std::string_view(line).substr(i, 1), 1.0f, 0);
  std::vector<std::string> rows;
  size_t start = 0;
  while (start < line.size()) {
    size_t fit = start;
    float used = 0;
    while (fit < line.size() && (fit == start || used + advance[fit] <= width)) used += advance[fit++];
    if (fit == line.size() && used <= width) break;
    // The search includes fit itself, so a space just past the edge still ends the row. With
    // characters 10 wide and a width of 20, "ab cd" stops at fit 2, which is the space: the row is
    // "ab" and the next starts at 3, leaving the space out.
    const size_t space = line.rfind(' ', fit);
    const bool atSpace = space != std::string::npos && space > start;
    const size_t cut = atSpace ? space : fit;
    rows.push_back(line.substr(start, cut - start));
    start = atSpace ? cut + 1 : cut;
  }
  // An empty line comes here directly and gets one empty row, so it takes up height and measure
  // does not take it for unmeasured.
  rows.push_back(line.substr(start));
  return rows;
}

void Console::measure(float width) const {
  if (width != rowsWidth_ || font_ != rowsFont_) {
    for (std::vector<std::string>& rows : rows_) rows.clear();
    rowsWidth_ = width;
    rowsFont_ = font_;
  }
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (!rows_[i].empty()) continue;
    rows_[i] = wrap(lines_[i], width);
    ++linesMeasured_;
  }
}

void Console::draw(int screenWidth, int screenHeight) const {
  if (!active_) return;
  const int h = std::max(1, lineHeight(font_));
  const int rows = visibleRows(screenHeight);
  const float panelHeight = static_cast<float>((rows + 1) * h + 2 * kMargin);
  const float width = static_cast<float>(screenWidth - x_);
  fillRectangle({static_cast<float>(x_), static_cast<float>(y_), width, panelHeight},
                SDL_Color{0, 0, 0, static_cast<Uint8>(backgroundAlpha_)});
  fillRectangle({static_cast<float>(x_), y_ + panelHeight, width, 2}, bgr(colour_, 160));
  // Without a font the panel is still drawn, but no line is wrapped.
  if (!findFont(font_)) return;

  measure(width - 2 * kMargin);
  int total = 0;
  for (const std::vector<std::string>& lineRows : rows_) total += static_cast<int>(lineRows.size());
  const int scroll = std::clamp(scroll_, 0, std::max(0, total - rows));
  // Rows count from the oldest. With 50 in total, 17 visible and 3 scrolled back, first is 30 and
  // last 47.
  const int first = std::max(0, total - rows - scroll);
  const int last = std::min(total, first + rows);
  float y = static_cast<float>(y_ + kMargin);
  int row = 0;
  for (const std::vector<std::string>& lineRows : rows_) {
    for (const std::string& text : lineRows) {
      if (row >= first && row < last) {
        drawText(font_, static_cast<float>(x_ + kMargin), y, text, 1.0f, 0, 255, colour_);
        y += h;
      }
      ++row;
    }
    if (row >= last) break;
  }

  const float inputY = static_cast<float>(y_ + kMargin + rows * h);
  const float promptX = static_cast<float>(x_ + kMargin);
  drawText(font_, promptX, inputY, kPrompt, 1.0f, 0, 255, colour_);
  const float textX = promptX + textWidth(font_, kPrompt, 1.0f, 0);
  drawText(font_, textX, inputY, input_, 1.0f, 0, 255, colour_);
  const float caretX = textX + textWidth(font_, input_.substr(0, caret_), 1.0f, 0);
  fillRectangle({caretX, inputY + 2, 2, static_cast<float>(h - 4)}, bgr(colour_, 220));
  const char* hint = "~";
  drawText(font_, x_ + width - kMargin - textWidth(font_, hint, 1.0f, 0), inputY, hint, 1.0f, 0, 140, colour_);
  if (scroll > 0) {
    const std::string more = "^^^";
    drawText(font_, x_ + width - kMargin - textWidth(font_, more, 1.0f, 0), static_cast<float>(y_ + kMargin),
             more, 1.0f, 0, 200, colour_);
  }
}

} // namespace omega_engine
