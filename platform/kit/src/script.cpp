/*
 * Turns a text script into input events grouped by frame. Parsing checks the whole text once, then
 * keeps a copy of it and, for each event line, a small entry with the frame, byte offset and line
 * number, sorted by frame. A lookup finds entries by binary search and parses their lines again
 * from the kept text. A key or click line stands for two events, a press and a release one frame
 * later, so a lookup also visits the lines of the frame before. Bad input ends in a HarnessError
 * that names the line where there is one.
 */
#include <kit/script.h>

#include <kit/file_read.h>
#include <kit/harness_options.h>
#include <kit/vkeys.h>

#include <SDL_mouse.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <optional>

namespace kit {
namespace {

// '\n' is not in the set because lines are cut at it before they get here.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Runs of blanks count as one separator, so no word is ever empty. parseLine relies on that when
// it reads words[0][0].
std::vector<std::string> splitWords(std::string_view line) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && isBlank(line[at])) ++at;
    size_t end = at;
    while (end < line.size() && !isBlank(line[end])) ++end;
    if (end > at) words.emplace_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// The sizes are compared first, since std::equal takes the length of a and would otherwise read
// past a shorter b. The casts are needed because std::tolower is undefined for negative char
// values.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Returns 0 for an unknown name, which is free for that use because SDL numbers its buttons from
// 1.
int parseButton(const std::string& name) {
  const std::pair<const char*, int> buttons[] = {{"left", SDL_BUTTON_LEFT},   {"right", SDL_BUTTON_RIGHT},
                                                 {"middle", SDL_BUTTON_MIDDLE}, {"x1", SDL_BUTTON_X1},
                                                 {"x2", SDL_BUTTON_X2}};
  for (auto [text, button] : buttons)
    if (equalsIgnoreCase(name, text)) return button;
  return 0;
}

// The words of one line with its number for error messages. Word 0 is the frame, word 1 the verb,
// and arguments start at word 2.
struct LineParser {
  int lineNumber;
  std::vector<std::string> words;

  [[noreturn]] void fail(const std::string& why) const {
    throw HarnessError("script line " + std::to_string(lineNumber) + ": " + why);
  }
  // The whole word has to be a number: "12px" fails because the conversion stops before 'p'. A
  // minus sign is accepted, a plus sign is not, and a value too large for int fails as well.
  int number(size_t i, const char* what) const {
    if (i >= words.size()) fail(std::string("missing ") + what);
    int value = 0;
    const std::string& w = words[i];
    auto [end, error] = std::from_chars(w.data(), w.data() + w.size(), value);
    if (error != std::errc() || end != w.data() + w.size()) fail(std::string("bad ") + what + " '" + w + "'");
    return value;
  }
  // The counts include the frame and the verb, so a verb with one argument asks for 3. The message
  // reads words[1], so call this only once the line is known to have two words.
  void expectWords(size_t min, size_t max) const {
    if (words.size() < min || words.size() > max) fail("wrong number of arguments for '" + words[1] + "'");
  }
};


// One event line as read: the event (for key and click, the press) and whether a release
// follows a frame later.
struct ParsedLine {
  ScriptEvent event;
  bool pair = false;
};

// Nothing for a blank line or a comment. raw is the line without its '\n'.
std::optional<ParsedLine> parseLine(std::string_view raw, int lineNumber) {
  // Lines ending in "\r\n" still carry the '\r' here. Other verbs would lose it as a blank, but a
  // text event takes the raw line to its end and would type it.
  if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
  LineParser p{lineNumber, splitWords(raw)};
  if (p.words.empty() || p.words[0][0] == '#') return std::nullopt;
  // Text keeps everything after "<frame> text ", '#' included.
  bool isText = p.words.size() >= 2 && equalsIgnoreCase(p.words[1], "text");
  if (!isText) {
    // A '#' starts a comment even inside a word: "5 key a#b" is read as "5 key a".
    size_t hash = raw.find('#');
    if (hash != std::string_view::npos) p.words = splitWords(raw.substr(0, hash));
  }
  // Checked after the comment is cut off: "10 # quit" has three words before the cut and only one
  // after it.
  if (p.words.size() < 2) p.fail("expected '<frame> <event> ...'");
  ParsedLine parsed;
  ScriptEvent& event = parsed.event;
  event.line = lineNumber;
  {
    // A minus sign converts without error, so negative frames need their own test. The upper limit
    // itself is already out of range.
    long frame = 0;
    const std::string& w = p.words[0];
    auto [end, error] = std::from_chars(w.data(), w.data() + w.size(), frame);
    if (error != std::errc() || end != w.data() + w.size() || frame < 0 || frame >= kMaxHarnessFrames)
      p.fail("bad frame number '" + w + "'");
    event.frame = frame;
  }
  // The verb is lowered in a copy, so that the message for an unknown event can show the word as
  // it was written.
  std::string verb = p.words[1];
  std::transform(verb.begin(), verb.end(), verb.begin(), [](unsigned char c) { return std::tolower(c); });
  auto key = [&]() {
    p.expectWords(3, 3);
    int code = vkFromName(p.words[2]);
    if (code == 0) p.fail("unknown key '" + p.words[2] + "'");
    // The player builds its key event from the scancode, so a code without one is refused while
    // the line number is still at hand.
    if (scancodeFromVk(code) == SDL_SCANCODE_UNKNOWN) p.fail("no key makes the code '" + p.words[2] + "'");
    return code;
  };
  // Reads words[2] without checking that it exists, so the word count must be checked before the
  // call.
  auto button = [&]() {
    int b = parseButton(p.words[2]);
    if (b == 0) p.fail("unknown button '" + p.words[2] + "'");
    return b;
  };
  if (verb == "keydown" || verb == "keyup" || verb == "key" || verb == "keyrepeat") {
    event.vk = key();
    // "key" and "keyrepeat" are both presses. They differ in that "key" gets a release a frame
    // later, while "keyrepeat" sets the repeat flag and leaves the key down.
    event.kind = verb == "keyup" ? ScriptEvent::Kind::KeyUp : ScriptEvent::Kind::KeyDown;
    event.repeat = verb == "keyrepeat";
    parsed.pair = verb == "key";
  } else if (verb == "mousemove") {
    p.expectWords(4, 4);
    event.kind = ScriptEvent::Kind::MouseMove;
    event.x = p.number(2, "x");
    event.y = p.number(3, "y");
    event.hasPosition = true;
  } else if (verb == "mousedown" || verb == "mouseup" || verb == "click") {
    // A click must give its position. The other two may leave it out, so 3 or 5 words pass and 4
    // do not.
    if (verb == "click") p.expectWords(5, 5);
    else if (p.words.size() != 3) p.expectWords(5, 5);
    event.button = button();
    if (p.words.size() == 5) {
      event.x = p.number(3, "x");
      event.y = p.number(4, "y");
      event.hasPosition = true;
    }
    event.kind = verb == "mouseup" ? ScriptEvent::Kind::MouseUp : ScriptEvent::Kind::MouseDown;
    parsed.pair = verb == "click";
  } else if (verb == "wheel") {
    p.expectWords(3, 4);
    event.kind = ScriptEvent::Kind::Wheel;
    // The vertical steps come first. The horizontal ones are optional and stay at the event's
    // default when left out.
    event.wheelY = p.number(2, "wheel steps");
    if (p.words.size() == 4) event.wheelX = p.number(3, "wheel steps");
  } else if (verb == "text") {
    // The text starts one space after the verb.
    size_t at = raw.find_first_not_of(" \t");
    // Works on the raw line because splitting into words would lose the blanks inside the text.
    // Only one blank after the verb is skipped: in "12 text  hi", with two spaces, the typed text
    // is " hi".
    at = raw.find_first_of(" \t", at);     // after the frame
    at = raw.find_first_not_of(" \t", at); // the verb
    at = raw.find_first_of(" \t", at);     // after the verb
    // npos means that the line ends with the verb; the second test catches a single blank with
    // nothing behind it.
    if (at == std::string_view::npos || at + 1 >= raw.size()) p.fail("'text' needs the characters to type");
    event.kind = ScriptEvent::Kind::Text;
    event.text = std::string(raw.substr(at + 1));
  } else if (verb == "quit" || verb == "focuslost") {
    p.expectWords(2, 2);
    event.kind = verb == "quit" ? ScriptEvent::Kind::Quit : ScriptEvent::Kind::FocusLost;
  } else {
    p.fail("unknown event '" + p.words[1] + "'");
  }
  return parsed;
}

// The release a key or click line adds a frame later.
ScriptEvent releaseOf(ScriptEvent press) {
  // Only key presses and button presses may be passed in, as whatever is not a KeyDown becomes a
  // MouseUp. Button, position and line number carry over from the press.
  press.kind = press.kind == ScriptEvent::Kind::KeyDown ? ScriptEvent::Kind::KeyUp : ScriptEvent::Kind::MouseUp;
  ++press.frame;
  return press;
}

// The SDL events the player makes of one script event, at most: a button's move to its
// position, text in pieces.
int queuedEventsOf(const ScriptEvent& e) {
  // This has to stay an upper bound on what the player pushes. The player leaves out the move when
  // the pointer is already in place, but that is not known while parsing, so it is counted.
  switch (e.kind) {
    case ScriptEvent::Kind::MouseDown:
    case ScriptEvent::Kind::MouseUp: return e.hasPosition ? 2 : 1;
    case ScriptEvent::Kind::Text: return static_cast<int>(textPieces(e.text).size());
    default: return 1;
  }
}

// The last line may lack a '\n', in which case the rest of the text is returned.
std::string_view lineAt(std::string_view text, size_t offset) {
  size_t end = text.find('\n', offset);
  return text.substr(offset, end == std::string_view::npos ? std::string_view::npos : end - offset);
}

} // namespace

// Cuts text into pieces that each fit one SDL text event without splitting a UTF-8 character. With
// 30 ASCII letters and then a two-byte letter, byte 31 is a continuation byte, so the cut moves
// back to 30 and the letter goes whole into the next piece. The pieces are views, so the text must
// outlive them.
std::vector<std::string_view> textPieces(std::string_view text) {
  constexpr size_t kPiece = 31; // SDL_TextInputEvent's bytes less the terminating zero
  std::vector<std::string_view> pieces;
  size_t at = 0;
  while (at < text.size()) {
    size_t len = std::min(text.size() - at, kPiece);
    while (len > 0 && at + len < text.size() && (static_cast<unsigned char>(text[at + len]) & 0xC0) == 0x80) --len;
    // Only a run of continuation bytes, which is not valid UTF-8, brings the length down to 0. It
    // is then cut at full size, since a piece of length 0 would keep the loop from ending.
    if (len == 0) len = std::min(text.size() - at, kPiece);
    pieces.push_back(text.substr(at, len));
    at += len;
  }
  return pieces;
}

Script Script::parse(std::string_view text) {
  if (text.size() > kMaxScriptBytes)
    throw HarnessError("the script is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MB");
  Script script;
  // What each line adds to the SDL events of its frames, to refuse a frame that would not fit.
  struct Load {
    int64_t frame;
    uint32_t line;
    int events;
  };
  std::vector<Load> loads;
  size_t at = 0;
  uint32_t lineNumber = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    // Blank and comment lines are counted too, so the number matches what an editor shows.
    ++lineNumber;
    if (std::optional<ParsedLine> parsed = parseLine(text.substr(at, end - at), static_cast<int>(lineNumber))) {
      const ScriptEvent& press = parsed->event;
      // Offsets are kept in 32 bits, so kMaxScriptBytes must stay within that range.
      script.entries_.push_back({press.frame, static_cast<uint32_t>(at), lineNumber});
      loads.push_back({press.frame, lineNumber, queuedEventsOf(press)});
      // The release counts against the next frame, where it competes with that frame's own lines.
      if (parsed->pair) loads.push_back({press.frame + 1, lineNumber, queuedEventsOf(releaseOf(press))});
      // Releases extend the script: a last line "7 key a" makes the last frame 8.
      script.lastFrame_ = std::max(script.lastFrame_, static_cast<long>(press.frame + (parsed->pair ? 1 : 0)));
    }
    // Steps over the '\n'. After a last line without one, this lands beyond the size and ends the
    // loop.
    at = end + 1;
  }
  // With lines in order inside a frame, the running total crosses the limit at the line that is
  // too much, and that line is the one reported.
  std::sort(loads.begin(), loads.end(),
            [](const Load& a, const Load& b) { return a.frame != b.frame ? a.frame < b.frame : a.line < b.line; });
  for (size_t i = 0, total = 0; i < loads.size(); ++i) {
    // The total starts again at each new frame: loads of 1 and 2 on frame 3 and then 1 on frame 4
    // give 1, 3, 1.
    total = i > 0 && loads[i - 1].frame == loads[i].frame ? total + loads[i].events : loads[i].events;
    if (total > static_cast<size_t>(kMaxScriptEventsPerFrame))
      throw HarnessError("script line " + std::to_string(loads[i].line) + ": frame " + std::to_string(loads[i].frame) +
                         " would hold more than " + std::to_string(kMaxScriptEventsPerFrame) +
                         " events, more than the event queue takes in a frame");
  }
  // Script::at searches by frame with equal_range, which needs this order.
  std::stable_sort(script.entries_.begin(), script.entries_.end(),
                   [](const Entry& a, const Entry& b) { return a.frame < b.frame; });
  script.entries_.shrink_to_fit();
  script.text_.assign(text);
  return script;
}

Script Script::load(const std::filesystem::path& path) {
  std::string content;
  try {
    content = readFileLimited(path, kMaxScriptBytes);
  } catch (const FileReadError& e) {
    throw HarnessError("cannot read the script " + std::string(e.what()));
  }
  try {
    // Parse errors know the line but not the file, so the path is put in front of them here.
    return parse(content);
  } catch (const HarnessError& e) {
    throw HarnessError(path.string() + ": " + e.what());
  }
}

// With releaseHalf false this adds the line's own event. With true it adds the release of a key or
// click line, and nothing for other lines.
void Script::addEvents(std::vector<ScriptEvent>& out, const Entry& entry, bool releaseHalf) const {
  // The text was read whole when the script was parsed: the line parses again.
  std::optional<ParsedLine> parsed = parseLine(lineAt(text_, entry.offset), static_cast<int>(entry.line));
  if (!parsed) return;
  if (!releaseHalf) out.push_back(std::move(parsed->event));
  else if (parsed->pair) out.push_back(releaseOf(std::move(parsed->event)));
}

std::vector<ScriptEvent> Script::at(long frame) const {
  // The comparison reads only the frame, so the zeros in the searched Entry are placeholders.
  auto range = [&](long f) {
    return std::equal_range(entries_.begin(), entries_.end(), Entry{f, 0, 0},
                            [](const Entry& a, const Entry& b) { return a.frame < b.frame; });
  };
  // This frame's lines and the releases of the key and click lines of the frame before, in
  // file order.
  std::vector<std::pair<const Entry*, bool>> due;
  for (auto [first, last] = range(frame); first != last; ++first) due.push_back({&*first, false});
  if (frame > 0)
    for (auto [first, last] = range(frame - 1); first != last; ++first) due.push_back({&*first, true});
  std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first->line < b.first->line; });
  std::vector<ScriptEvent> events;
  for (const auto& [entry, releaseHalf] : due) addEvents(events, *entry, releaseHalf);
  return events;
}

std::vector<ScriptEvent> Script::events() const {
  std::vector<ScriptEvent> all;
  for (const Entry& entry : entries_) {
    addEvents(all, entry, false);
    addEvents(all, entry, true);
  }
  // The loop above puts each release right behind its press, a frame too early. Sorting by frame
  // and then line gives each frame the order that Script::at returns.
  std::stable_sort(all.begin(), all.end(), [](const ScriptEvent& a, const ScriptEvent& b) {
    return a.frame != b.frame ? a.frame < b.frame : a.line < b.line;
  });
  return all;
}

} // namespace kit
