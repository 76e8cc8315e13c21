#include <kit/script.h>

#include <kit/file_read.h>
#include <kit/harness_options.h>
#include <kit/vkeys.h>

#include <SDL_mouse.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace kit {
namespace {

std::vector<std::string> splitWords(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

int parseButton(const std::string& name) {
  const std::pair<const char*, int> buttons[] = {{"left", SDL_BUTTON_LEFT},   {"right", SDL_BUTTON_RIGHT},
                                                 {"middle", SDL_BUTTON_MIDDLE}, {"x1", SDL_BUTTON_X1},
                                                 {"x2", SDL_BUTTON_X2}};
  for (auto [text, button] : buttons)
    if (equalsIgnoreCase(name, text)) return button;
  return 0;
}

struct LineParser {
  int lineNumber;
  std::vector<std::string> words;

  [[noreturn]] void fail(const std::string& why) const {
    throw HarnessError("script line " + std::to_string(lineNumber) + ": " + why);
  }
  int number(size_t i, const char* what) const {
    if (i >= words.size()) fail(std::string("missing ") + what);
    int value = 0;
    const std::string& w = words[i];
    auto [end, error] = std::from_chars(w.data(), w.data() + w.size(), value);
    if (error != std::errc() || end != w.data() + w.size()) fail(std::string("bad ") + what + " '" + w + "'");
    return value;
  }
  void expectWords(size_t min, size_t max) const {
    if (words.size() < min || words.size() > max) fail("wrong number of arguments for '" + words[1] + "'");
  }
};


} // namespace

Script Script::parse(std::string_view text) {
  Script script;
  std::istringstream in{std::string(text)};
  int lineNumber = 0;
  for (std::string raw; std::getline(in, raw);) {
    ++lineNumber;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::string_view line = raw;
    // Text keeps everything after "<frame> text ", '#' included.
    LineParser p{lineNumber, splitWords(line)};
    if (p.words.empty() || p.words[0][0] == '#') continue;
    bool isText = p.words.size() >= 2 && equalsIgnoreCase(p.words[1], "text");
    if (!isText) {
      size_t hash = raw.find('#');
      if (hash != std::string::npos) p.words = splitWords(line.substr(0, hash));
    }
    if (p.words.size() < 2) p.fail("expected '<frame> <event> ...'");
    ScriptEvent event;
    event.line = lineNumber;
    {
      long frame = 0;
      const std::string& w = p.words[0];
      auto [end, error] = std::from_chars(w.data(), w.data() + w.size(), frame);
      if (error != std::errc() || end != w.data() + w.size() || frame < 0 || frame >= kMaxHarnessFrames)
        p.fail("bad frame number '" + w + "'");
      event.frame = frame;
    }
    std::string verb = p.words[1];
    std::transform(verb.begin(), verb.end(), verb.begin(), [](unsigned char c) { return std::tolower(c); });
    auto key = [&]() {
      p.expectWords(3, 3);
      int code = vkFromName(p.words[2]);
      if (code == 0) p.fail("unknown key '" + p.words[2] + "'");
      if (scancodeFromVk(code) == SDL_SCANCODE_UNKNOWN) p.fail("no key makes the code '" + p.words[2] + "'");
      return code;
    };
    auto button = [&]() {
      int b = parseButton(p.words[2]);
      if (b == 0) p.fail("unknown button '" + p.words[2] + "'");
      return b;
    };
    if (verb == "keydown" || verb == "keyup" || verb == "key" || verb == "keyrepeat") {
      event.vk = key();
      event.kind = verb == "keyup" ? ScriptEvent::Kind::KeyUp : ScriptEvent::Kind::KeyDown;
      event.repeat = verb == "keyrepeat";
      script.events_.push_back(event);
      if (verb == "key") {
        event.kind = ScriptEvent::Kind::KeyUp;
        ++event.frame;
        script.events_.push_back(event);
      }
    } else if (verb == "mousemove") {
      p.expectWords(4, 4);
      event.kind = ScriptEvent::Kind::MouseMove;
      event.x = p.number(2, "x");
      event.y = p.number(3, "y");
      event.hasPosition = true;
      script.events_.push_back(event);
    } else if (verb == "mousedown" || verb == "mouseup" || verb == "click") {
      if (verb == "click") p.expectWords(5, 5);
      else if (p.words.size() != 3) p.expectWords(5, 5);
      event.button = button();
      if (p.words.size() == 5) {
        event.x = p.number(3, "x");
        event.y = p.number(4, "y");
        event.hasPosition = true;
      }
      event.kind = verb == "mouseup" ? ScriptEvent::Kind::MouseUp : ScriptEvent::Kind::MouseDown;
      script.events_.push_back(event);
      if (verb == "click") {
        event.kind = ScriptEvent::Kind::MouseUp;
        ++event.frame;
        script.events_.push_back(event);
      }
    } else if (verb == "wheel") {
      p.expectWords(3, 4);
      event.kind = ScriptEvent::Kind::Wheel;
      event.wheelY = p.number(2, "wheel steps");
      if (p.words.size() == 4) event.wheelX = p.number(3, "wheel steps");
      script.events_.push_back(event);
    } else if (verb == "text") {
      // The text starts one space after the verb.
      size_t at = raw.find_first_not_of(" \t");
      at = raw.find_first_of(" \t", at);            // after the frame
      at = raw.find_first_not_of(" \t", at);        // the verb
      at = raw.find_first_of(" \t", at);            // after the verb
      if (at == std::string::npos || at + 1 >= raw.size()) p.fail("'text' needs the characters to type");
      event.kind = ScriptEvent::Kind::Text;
      event.text = raw.substr(at + 1);
      script.events_.push_back(event);
    } else if (verb == "quit" || verb == "focuslost") {
      p.expectWords(2, 2);
      event.kind = verb == "quit" ? ScriptEvent::Kind::Quit : ScriptEvent::Kind::FocusLost;
      script.events_.push_back(event);
    } else {
      p.fail("unknown event '" + p.words[1] + "'");
    }
  }
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  return script;
}

Script Script::load(const std::filesystem::path& path) {
  std::string content;
  try {
    content = readFileLimited(path, kMaxScriptFileBytes);
  } catch (const FileReadError& e) {
    throw HarnessError("cannot read the script " + std::string(e.what()));
  }
  try {
    return parse(content);
  } catch (const HarnessError& e) {
    throw HarnessError(path.string() + ": " + e.what());
  }
}

std::vector<ScriptEvent> Script::at(long frame) const {
  auto first = std::lower_bound(events_.begin(), events_.end(), frame,
                                [](const ScriptEvent& e, long f) { return e.frame < f; });
  auto last = std::upper_bound(first, events_.end(), frame,
                               [](long f, const ScriptEvent& e) { return f < e.frame; });
  return {first, last};
}

} // namespace kit
