/*
 * Runs a program frame by frame under control of its command line: with timed input from a script,
 * a fixed clock step, a recording or a screenshot. Option parsing fills HarnessOptions, from which
 * start() sets up the script player, the random generator, the recorder and the clock, in an order
 * that matters. In each frame beginFrame() pushes the script's events into SDL's queue, endFrame()
 * may save the picture, and nextFrame() moves the frame counter and the clock on together. frame_
 * ties these parts to each other: script, recording and pacing all count in it. Bad options and
 * scripts end in a HarnessError, which checkProgramArgs() turns into an exit status.
 */
#include <kit/harness.h>

#include <kit/message_box.h>
#include <kit/random.h>
#include <kit/screenshot.h>
#include <kit/vkeys.h>
#include <kit/window.h>

#include <SDL.h>

#include <dlfcn.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace kit {
namespace {

// The longest run --frames allows; script events must fall inside it (and a press's release
// one frame later must still be a number).
constexpr long kMaxFrames = 1L << 40;

// The whole value must be the number: from_chars stops at the first foreign character, so "12x" is
// caught by end not being at the end of the text. It skips no leading blanks and takes no plus
// sign, and a number too big for a long comes back as an error.
long parseLong(const std::string& option, const std::string& value, long min, long max) {
  long result = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), result);
  if (value.empty() || error != std::errc() || end != value.data() + value.size() || result < min || result > max)
    throw HarnessError(option + ": expected a whole number from " + std::to_string(min) + " to " +
                       std::to_string(max) + ", got '" + value + "'");
  return result;
}

// strtod also reads "inf" and "nan", hence the isfinite test. It sets errno only on a failure, so
// errno has to be cleared first or an older error would reject a good value. One minute per frame
// is the upper limit.
double parseMs(const std::string& option, const std::string& value) {
  char* end = nullptr;
  errno = 0;
  double ms = std::strtod(value.c_str(), &end);
  if (value.empty() || *end || errno || !std::isfinite(ms) || ms <= 0 || ms > 60000)
    throw HarnessError(option + ": expected milliseconds above 0, got '" + value + "'");
  return ms;
}

// Runs of blanks count as one separator, so a blank line gives no words at all.
std::vector<std::string> splitWords(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The sizes are compared first because std::equal reads as many characters from b as a has.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Zero can stand for an unknown name because SDL numbers its buttons from 1.
int parseButton(const std::string& name) {
  const std::pair<const char*, int> buttons[] = {{"left", SDL_BUTTON_LEFT},   {"right", SDL_BUTTON_RIGHT},
                                                 {"middle", SDL_BUTTON_MIDDLE}, {"x1", SDL_BUTTON_X1},
                                                 {"x2", SDL_BUTTON_X2}};
  for (auto [text, button] : buttons)
    if (equalsIgnoreCase(name, text)) return button;
  return 0;
}

// One script line cut into words: words[0] is the frame, words[1] the event, and arguments start
// at words[2]. Errors name the line, counted from 1.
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
  // The counts include the frame and the event, so an event with one argument expects 3. The
  // message reads words[1], so the line must be known to have two words before this is called.
  void expectWords(size_t min, size_t max) const {
    if (words.size() < min || words.size() > max) fail("wrong number of arguments for '" + words[1] + "'");
  }
};

} // namespace

// Sorts the arguments into harness options and the rest. A value may follow as the next argument
// or after '=', so "--frames 10" and "--frames=10" are the same; the next argument is taken even
// if it looks like an option itself. When an option is repeated, the last one counts. Arguments
// the harness doesn't know stay in options.args in their order, for the program to judge.
HarnessOptions parseHarnessOptions(const std::vector<std::string>& args) {
  HarnessOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool inlineValue = false;
    if (arg.rfind("--", 0) == 0) {
      if (size_t eq = arg.find('='); eq != std::string::npos) {
        value = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
        inlineValue = true;
      }
    }
    static const char* const kOptions[] = {"--frames",   "--seed",  "--screenshot", "--script", "--data",
                                           "--frame-ms", "--state", "--window",     "--record"};
    if (i > 0 && arg == "--fullscreen") {
      if (inlineValue) throw HarnessError("--fullscreen takes no value");
      options.fullscreen = true;
      continue;
    }
    // args[0] is the program's name and is kept even if it reads like an option, so
    // options.args[0] stays the program. The untouched args[i] is stored, because arg may have
    // lost its "=value" part by now.
    if (i == 0 || std::find_if(std::begin(kOptions), std::end(kOptions), [&](const char* o) { return arg == o; }) ==
                      std::end(kOptions)) {
      options.args.push_back(args[i]);
      continue;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) throw HarnessError(arg + ": missing value");
      value = args[++i];
    }
    // The order of this chain matters: the numeric options reject an empty value in their own
    // parsers, and the test for an empty value then covers the options below it.
    if (arg == "--frames") options.frames = parseLong(arg, value, 0, kMaxFrames);
    else if (arg == "--seed") options.seed = static_cast<uint32_t>(parseLong(arg, value, 0, 0xFFFFFFFFL));
    else if (arg == "--frame-ms") options.frameMs = parseMs(arg, value);
    else if (value.empty()) throw HarnessError(arg + ": missing value");
    else if (arg == "--screenshot") options.screenshot = value;
    else if (arg == "--script") options.script = value;
    else if (arg == "--data") options.dataDir = value;
    else if (arg == "--state") options.state = value;
    else if (arg == "--record") options.record = value;
    else if (arg == "--window") {
      options.window = parseWindowSize(value);
      if (!options.window)
        throw HarnessError("--window: expected WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxWindowSide) +
                           ", got '" + value + "'");
    }
  }
  return options;
}

// The program's own lines go between the harness's and --help, and get a line break if the last
// one has none.
std::string harnessUsage(std::string_view program, std::string_view extra) {
  std::string usage = "usage: " + std::string(program) + " [options]\n"
                      "  --frames N           stop after N frames (virtual time)\n"
                      "  --seed N             fix the random generator\n"
                      "  --screenshot F.png   save the last frame\n"
                      "  --script FILE        timed input events (virtual time)\n"
                      "  --data DIR           the data directory\n"
                      "  --frame-ms MS        the virtual clock's step per frame\n"
                      "  --state FILE         log screens, levels and scores to FILE\n"
                      "  --window WxH         the window's size (the picture is scaled to it)\n"
                      "  --fullscreen         start in full screen (Alt+Enter or F11 toggles it)\n"
                      "  --record FILE        write the session's input as a script to replay\n";
  if (!extra.empty()) {
    usage += extra;
    if (usage.back() != '\n') usage += '\n';
  }
  usage += "  --help               print this and exit\n";
  return usage;
}

// A returned number is the exit status to end with; nullopt means go on. Help is looked for in all
// arguments first, so "prog --bogus --help" prints the help with status 0 instead of complaining
// about --bogus. Without help, a single leftover argument after the program's name is already an
// error with status 2.
std::optional<int> checkProgramArgs(const HarnessOptions& options, std::string_view program, std::string_view extra) {
  for (size_t i = 1; i < options.args.size(); ++i) {
    const std::string& arg = options.args[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(harnessUsage(program, extra).c_str(), stdout);
      return 0;
    }
  }
  if (options.args.size() > 1) {
    std::fprintf(stderr, "%.*s: unknown option '%s'\n%s", static_cast<int>(program.size()), program.data(),
                 options.args[1].c_str(), harnessUsage(program, extra).c_str());
    return 2;
  }
  return std::nullopt;
}

// For programs without options of their own: a malformed harness option ends here with a message
// and status 2 rather than as an exception.
std::optional<int> checkProgramArgs(int argc, const char* const* argv, std::string_view program) {
  try {
    return checkProgramArgs(parseHarnessOptions(argc, argv), program);
  } catch (const HarnessError& e) {
    std::fprintf(stderr, "%.*s: %s\n%s", static_cast<int>(program.size()), program.data(), e.what(),
                 harnessUsage(program).c_str());
    return 2;
  }
}

HarnessOptions parseHarnessOptions(int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  return parseHarnessOptions(args);
}

// Turns each line into one event, or into two for "key" and "click", whose release comes one frame
// after the press: "10 key A" gives a KeyDown at 10 and a KeyUp at 11. The first bad line throws,
// so a script is taken whole or not at all.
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
      // Comments can be cut only now that the line is known not to be text. The words are split
      // anew, so "5 quit#end" still leaves a clean "quit".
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
      // kMaxFrames itself is refused, which leaves room for the release at frame + 1.
      if (error != std::errc() || end != w.data() + w.size() || frame < 0 || frame >= kMaxFrames)
        p.fail("bad frame number '" + w + "'");
      event.frame = frame;
    }
    std::string verb = p.words[1];
    std::transform(verb.begin(), verb.end(), verb.begin(), [](unsigned char c) { return std::tolower(c); });
    // Both lookups happen while parsing, so an unusable key is reported with its line number and
    // not in the middle of a run.
    auto key = [&]() {
      p.expectWords(3, 3);
      int code = vkFromName(p.words[2]);
      if (code == 0) p.fail("unknown key '" + p.words[2] + "'");
      if (scancodeFromVk(code) == SDL_SCANCODE_UNKNOWN) p.fail("no key makes the code '" + p.words[2] + "'");
      return code;
    };
    // Reads words[2] unchecked; the number of words must have been tested before the call.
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
      // A click needs its position, while a plain press or release may leave it out and then
      // happens where the pointer is. Four words, an x without a y, are refused in both cases.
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
      // For "12 text  hi" with two blanks, at goes 0, 2, 3, 7, and the text taken is " hi": one
      // blank separates, further ones are typed. "12 text " with nothing behind the blank fails.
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
  // at() searches by halves and needs the frames in order, which neither the file nor the delayed
  // releases guarantee. The stable sort keeps events of one frame in the order of their lines, so
  // a press and a move written in that order arrive in it.
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  return script;
}

// Puts the path in front of a parse error, which by itself knows only the line. An empty file is a
// valid script without events.
Script Script::load(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw HarnessError("cannot read the script " + path.string());
  std::ostringstream content;
  content << in.rdbuf();
  try {
    return parse(content.str());
  } catch (const HarnessError& e) {
    throw HarnessError(path.string() + ": " + e.what());
  }
}

// Returns copies of the frame's events, or an empty list when it has none. The second search can
// start at first because nothing before it belongs to the frame.
std::vector<ScriptEvent> Script::at(long frame) const {
  auto first = std::lower_bound(events_.begin(), events_.end(), frame,
                                [](const ScriptEvent& e, long f) { return e.frame < f; });
  auto last = std::upper_bound(first, events_.end(), frame,
                               [](long f, const ScriptEvent& e) { return f < e.frame; });
  return {first, last};
}

// Without a window set or any focus, the last resort is id 1, the first window SDL made. It is
// looked up again for each event, since windows can come and go during a run; 0 means there is
// none.
Uint32 ScriptPlayer::windowId() const {
  SDL_Window* window = window_ ? window_ : SDL_GetKeyboardFocus();
  if (!window) window = SDL_GetMouseFocus();
  if (!window) window = SDL_GetWindowFromID(1);
  return window ? SDL_GetWindowID(window) : 0;
}

// SDL copies the event into its queue, so callers may pass a local one.
void ScriptPlayer::push(SDL_Event& event) {
  event.common.timestamp = SDL_GetTicks();
  SDL_PushEvent(&event);
}

// Pushing events doesn't change SDL's own keyboard and mouse state, so held modifiers, held
// buttons and the pointer's position are tracked here and written into each event. The result
// counts SDL events, not script lines: a press at a new position makes two, a motion and the
// button.
int ScriptPlayer::inject(long frame) {
  int count = 0;
  for (const ScriptEvent& e : script_.at(frame)) {
    SDL_Event event{};
    Uint32 window = windowId();
    auto moveTo = [&](int x, int y) {
      SDL_Event motion{};
      motion.type = SDL_MOUSEMOTION;
      motion.motion.windowID = window;
      motion.motion.which = kScriptedMouse;
      motion.motion.state = buttons_;
      motion.motion.x = x;
      motion.motion.y = y;
      // Across the whole int range the difference needs more than an int.
      auto relative = [](int to, int from) {
        // From -2147483648 to 2147483647 the difference is 4294967295, which is cut to 2147483647.
        return static_cast<Sint32>(std::clamp<long long>(static_cast<long long>(to) - from, INT32_MIN, INT32_MAX));
      };
      motion.motion.xrel = relative(x, x_);
      motion.motion.yrel = relative(y, y_);
      x_ = x;
      y_ = y;
      push(motion);
      ++count;
    };
    switch (e.kind) {
      case ScriptEvent::Kind::KeyDown:
      case ScriptEvent::Kind::KeyUp: {
        bool down = e.kind == ScriptEvent::Kind::KeyDown;
        SDL_Scancode scancode = scancodeFromVk(e.vk);
        SDL_Keycode key = SDL_GetKeyFromScancode(scancode);
        uint16_t bit = 0;
        switch (scancode) {
          case SDL_SCANCODE_LSHIFT: bit = KMOD_LSHIFT; break;
          case SDL_SCANCODE_RSHIFT: bit = KMOD_RSHIFT; break;
          case SDL_SCANCODE_LCTRL: bit = KMOD_LCTRL; break;
          case SDL_SCANCODE_RCTRL: bit = KMOD_RCTRL; break;
          case SDL_SCANCODE_LALT: bit = KMOD_LALT; break;
          case SDL_SCANCODE_RALT: bit = KMOD_RALT; break;
          default: break;
        }
        // The modifiers change before the event is filled in, so the press of a shift key already
        // carries its own bit and the release no longer does.
        mods_ = down ? (mods_ | bit) : (mods_ & ~bit);
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = window;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = key;
        event.key.keysym.mod = mods_;
        event.key.repeat = e.repeat ? 1 : 0;
        push(event);
        ++count;
        break;
      }
      case ScriptEvent::Kind::MouseMove:
        moveTo(e.x, e.y);
        break;
      case ScriptEvent::Kind::MouseDown:
      case ScriptEvent::Kind::MouseUp: {
        // The motion goes out before buttons_ changes: a program sees the pointer arrive with the
        // button still up, or for a release with it still held, as in a real drag.
        if (e.hasPosition && (e.x != x_ || e.y != y_)) moveTo(e.x, e.y);
        bool down = e.kind == ScriptEvent::Kind::MouseDown;
        Uint32 mask = SDL_BUTTON(e.button);
        buttons_ = down ? (buttons_ | mask) : (buttons_ & ~mask);
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = window;
        event.button.which = kScriptedMouse;
        event.button.button = static_cast<Uint8>(e.button);
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        // Two scripted clicks in quick succession remain two single ones; no double click is made
        // of them.
        event.button.clicks = 1;
        event.button.x = x_;
        event.button.y = y_;
        push(event);
        ++count;
        break;
      }
      case ScriptEvent::Kind::Wheel:
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = window;
        event.wheel.which = kScriptedMouse;
        event.wheel.x = e.wheelX;
        event.wheel.y = e.wheelY;
        event.wheel.preciseX = static_cast<float>(e.wheelX);
        event.wheel.preciseY = static_cast<float>(e.wheelY);
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        event.wheel.mouseX = x_;
        event.wheel.mouseY = y_;
        push(event);
        ++count;
        break;
      case ScriptEvent::Kind::Text: {
        // SDL's text event holds at most 31 bytes; longer text goes in pieces, cut between
        // characters.
        const std::string& text = e.text;
        size_t at = 0;
        while (at < text.size()) {
          // 40 plain letters go out as 31 and 9. If a two-byte character straddles the limit, its
          // second byte is at offset 31, so len steps back to 30 and the character opens the next
          // piece.
          size_t len = std::min(text.size() - at, sizeof(event.text.text) - 1);
          while (len > 0 && at + len < text.size() && (static_cast<unsigned char>(text[at + len]) & 0xC0) == 0x80)
            --len;
          // No character boundary in reach (the text is not UTF-8): cut where the event is full.
          if (len == 0) len = std::min(text.size() - at, sizeof(event.text.text) - 1);
          // The zeroed event supplies the terminating null after the at most 31 bytes copied.
          SDL_Event piece{};
          piece.type = SDL_TEXTINPUT;
          piece.text.windowID = window;
          std::memcpy(piece.text.text, text.data() + at, len);
          push(piece);
          ++count;
          at += len;
        }
        break;
      }
      case ScriptEvent::Kind::FocusLost:
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = window;
        event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        push(event);
        ++count;
        break;
      case ScriptEvent::Kind::Quit:
        event.type = SDL_QUIT;
        push(event);
        ++count;
        break;
    }
  }
  return count;
}

#if defined(__SANITIZE_ADDRESS__)
// SDL unloads the OpenGL libraries at exit and Mesa its driver; the leak checker then cannot
// name the module of their one-time allocations and its suppressions no longer match them.
// Sanitizer builds keep them loaded.
void pinOpenGLLibraries() {
  // A library that isn't there just gives null and is passed over. With RTLD_NODELETE, later
  // dlclose calls leave the library mapped.
  for (const char* name : {"libEGL.so.1", "libEGL_mesa.so.0", "libGL.so.1", "libGLX_mesa.so.0", "libglapi.so.0",
                           "swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    dlopen(name, RTLD_LAZY | RTLD_NODELETE);
}
#else
void pinOpenGLLibraries() {}
#endif

// SDL's dummy video driver offers no OpenGL, the offscreen one does. SDL picks its driver when
// video starts, so this has to run before that.
void useOpenGL() {
  pinOpenGLLibraries();
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && std::strcmp(driver, "dummy") == 0) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  }
}

Harness::Harness(int argc, const char* const* argv, double defaultFrameMs)
    : options_(parseHarnessOptions(argc, argv)) {
  start(defaultFrameMs);
}

Harness::Harness(HarnessOptions options, double defaultFrameMs) : options_(std::move(options)) {
  start(defaultFrameMs);
}

// The order counts: paths are made absolute before the change to the data directory, after which
// relative ones would point elsewhere, and the script is read before the recorder opens its file.
void Harness::start(double defaultFrameMs) {
  // Paths on the command line mean the directory the program was started in.
  std::error_code ignored;
  if (!options_.screenshot.empty()) options_.screenshot = std::filesystem::absolute(options_.screenshot, ignored);
  if (!options_.script.empty()) options_.script = std::filesystem::absolute(options_.script, ignored);
  if (!options_.state.empty()) options_.state = std::filesystem::absolute(options_.state, ignored);
  if (!options_.record.empty()) options_.record = std::filesystem::absolute(options_.record, ignored);
  if (!options_.dataDir.empty()) {
    options_.dataDir = std::filesystem::absolute(options_.dataDir, ignored);
    std::error_code ec;
    std::filesystem::current_path(options_.dataDir, ec);
    if (ec) throw HarnessError("--data " + options_.dataDir.string() + ": " + ec.message());
  }
  if (!options_.script.empty()) player_ = ScriptPlayer(Script::load(options_.script));
  if (options_.seed) random::seed(*options_.seed);
  else random::seedFromClock();
  // --frame-ms goes before the step the program asks for.
  double step = options_.frameMs.value_or(defaultFrameMs);
  if (!options_.record.empty()) {
    std::error_code same;
    // equivalent() compares the files themselves, so a link or another spelling of the path is
    // noticed too. If the recording doesn't exist yet, it reports an error into same and the
    // answer is false.
    if (!options_.script.empty() && std::filesystem::equivalent(options_.script, options_.record, same))
      throw HarnessError("--record " + options_.record.string() + ": that is the --script file, which it would overwrite");
    // The seed drawn from the clock is what a replay needs.
    options_.seed = random::currentSeed();
    std::string program = options_.args.empty() ? "the program" : std::filesystem::path(options_.args[0]).filename().string();
    if (!recorder_.open(options_.record, program, *options_.seed, step))
      throw HarnessError("--record " + options_.record.string() + ": cannot write the file");
  }
  clock_ = virtualTime() ? Clock::virtualClock(step) : Clock::real();
  if (scripted()) setMessageBoxesEnabled(false);
}

// The event watch holds a pointer to this object, so it must be gone before the members are.
// frame_ has already moved past the last finished frame: after 100 calls of nextFrame() it is 100,
// and the recording closes with 99.
Harness::~Harness() {
  stopRecordingAllEvents();
  recorder_.close(frame_ - 1);
}

// Has to come before the program reads SDL's queue, or the script's events would be seen a frame
// late.
void Harness::beginFrame() {
  // The wall clock starts with the first frame, not while the program was loading.
  if (frame_ == 0) wallStart_ = std::chrono::steady_clock::now();
  player_.inject(frame_);
}

// Does nothing unless a recording is open, so a program can pass every event without asking first.
void Harness::record(const SDL_Event& event) {
  if (recorder_.isOpen()) recorder_.record(frame_, event);
}

// SDL calls this as an event is added, on the thread that adds it, and ignores the result.
int Harness::watchEvent(void* harness, SDL_Event* event) {
  static_cast<Harness*>(harness)->record(*event);
  return 0;
}

// Takes events from SDL itself instead of from the program's loop. A program that also passes them
// to record() would hand each one over twice. Repeated calls add no second watch, so one removal
// is enough.
void Harness::recordAllEvents() {
  if (!recorder_.isOpen() || watching_) return;
  SDL_AddEventWatch(&Harness::watchEvent, this);
  watching_ = true;
}

void Harness::stopRecordingAllEvents() {
  if (!watching_) return;
  SDL_DelEventWatch(&Harness::watchEvent, this);
  watching_ = false;
}

void Harness::paceToWallClock() {
  // The virtual clock's steps are kept, and the wall clock waited for, so the player plays at
  // the normal speed. After a stall (a slow frame, a dragged window) the pace starts anew
  // rather than rushing to catch up.
  using namespace std::chrono;
  // With a step of 20 ms, frame 50 is due 1000 ms after wallStart_. At 985 ms it waits 15; at 1050
  // it goes straight on, and the next frames make up the delay; at 1100, more than four steps
  // late, wallStart_ moves so that the frame is due right now.
  auto step = duration<double, std::milli>(clock_.stepMs());
  auto due = wallStart_ + duration_cast<steady_clock::duration>(step * static_cast<double>(frame_));
  auto now = steady_clock::now();
  if (now < due) {
    // The wait is cut to whole milliseconds. The loss doesn't add up, because each due time is
    // counted from wallStart_ and not from the frame before.
    SDL_Delay(static_cast<Uint32>(duration<double, std::milli>(due - now).count()));
  } else if (now - due > duration_cast<steady_clock::duration>(step * 4.0)) {
    wallStart_ = now - duration_cast<steady_clock::duration>(step * static_cast<double>(frame_));
  }
}

// Belongs before nextFrame(), which moves the counter the last frame is told by.
void Harness::endFrame(SDL_Renderer* renderer) {
  if (isLastFrame() && screenshotWanted()) finish(renderer);
}

void Harness::endFrame(const uint32_t* argb, int width, int height, int pitchBytes) {
  if (isLastFrame() && screenshotWanted()) finish(argb, width, height, pitchBytes);
}

void Harness::endFrameGL(int width, int height) {
  if (isLastFrame() && screenshotWanted()) finishGL(width, height);
}

// Pacing comes after the step, so it waits for the time of the frame about to begin. Only a
// recording of live input is slowed down; a scripted run goes as fast as it can.
void Harness::nextFrame() {
  ++frame_;
  clock_.advance();
  if (recording() && !scripted()) paceToWallClock();
}

// screenshotSaved_ is set before the attempt and so means tried, not succeeded; the outcome is in
// screenshotOk_, which is also the answer when no screenshot is wanted. A failure is printed and
// returned, not thrown.
bool Harness::finish(SDL_Renderer* renderer) {
  if (!screenshotWanted()) return screenshotOk_;
  screenshotSaved_ = true;
  screenshotOk_ = saveRendererScreenshot(renderer, options_.screenshot);
  if (!screenshotOk_) std::fprintf(stderr, "cannot save the screenshot %s: %s\n", options_.screenshot.c_str(), SDL_GetError());
  return screenshotOk_;
}

// For programs that draw into their own memory; pitchBytes is the distance between rows in bytes,
// not in pixels.
bool Harness::finish(const uint32_t* argb, int width, int height, int pitchBytes) {
  if (!screenshotWanted()) return screenshotOk_;
  screenshotSaved_ = true;
  screenshotOk_ = savePng(options_.screenshot, argb, width, height, pitchBytes);
  if (!screenshotOk_) std::fprintf(stderr, "cannot save the screenshot %s\n", options_.screenshot.c_str());
  return screenshotOk_;
}

} // namespace kit

namespace kit {

// Takes no pixels or renderer, so the OpenGL context with the finished frame must still be
// current.
bool Harness::finishGL(int width, int height) {
  if (!screenshotWanted()) return screenshotOk_;
  screenshotSaved_ = true;
  screenshotOk_ = saveGLScreenshot(width, height, options_.screenshot);
  if (!screenshotOk_) std::fprintf(stderr, "cannot save the screenshot %s\n", options_.screenshot.c_str());
  return screenshotOk_;
}

} // namespace kit
