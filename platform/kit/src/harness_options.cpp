/*
 * Turns the command line into HarnessOptions and answers --help, --version and unknown options.
 * parseHarnessOptions takes out the options it knows and leaves the program's name and the rest in
 * options.args, where a program can look for its own. checkProgramArgs then treats what remains
 * after the name as unknown. Bad values are thrown as HarnessError, which the argc/argv form of
 * checkProgramArgs turns into a message and exit code 2.
 */
#include <kit/harness_options.h>

#include <kit/data_locator.h>
#include <kit/program.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace kit {
namespace {

long parseLong(const std::string& option, const std::string& value, long min, long max) {
  long result = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), result);
  // from_chars stops at the first character it cannot use, so the end must be reached too: "12x"
  // reads as 12 but is refused. Overflow comes back in error.
  if (value.empty() || error != std::errc() || end != value.data() + value.size() || result < min || result > max)
    throw HarnessError(option + ": expected a whole number from " + std::to_string(min) + " to " +
                       std::to_string(max) + ", got '" + value + "'");
  return result;
}

double parseMs(const std::string& option, const std::string& value) {
  char* end = nullptr;
  errno = 0;
  double ms = std::strtod(value.c_str(), &end);
  // strtod accepts "inf" and "nan", hence the isfinite test; *end refuses trailing text such as
  // "16ms". 60000 itself is still allowed.
  if (value.empty() || *end || errno || !std::isfinite(ms) || ms <= 0 || ms > 60000)
    throw HarnessError(option + ": expected milliseconds above 0, got '" + value + "'");
  return ms;
}

} // namespace

HarnessOptions parseHarnessOptions(const std::vector<std::string>& args) {
  HarnessOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool inlineValue = false;
    if (arg.rfind("--", 0) == 0) {
      // Only the first '=' splits, so --data=a=b gives the value a=b.
      if (size_t eq = arg.find('='); eq != std::string::npos) {
        value = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
        inlineValue = true;
      }
    }
    // Names listed here take a value. A new one also needs a branch in the chain below, or its
    // value would be read and dropped without a word.
    static const char* const kOptions[] = {"--frames",   "--seed",  "--screenshot", "--script", "--data",
                                           "--frame-ms", "--state", "--window",     "--record",
                                           "--lang"};
    if (i > 0 && arg == "--fullscreen") {
      if (inlineValue) throw HarnessError("--fullscreen takes no value");
      options.fullscreen = true;
      continue;
    }
    if (i == 0 || std::find_if(std::begin(kOptions), std::end(kOptions), [&](const char* o) { return arg == o; }) ==
                      std::end(kOptions)) {
      // The argument is kept as it was typed, with any "=value" still attached. The first one is
      // the program's name and lands here whatever it looks like.
      options.args.push_back(args[i]);
      continue;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) throw HarnessError(arg + ": missing value");
      // The next argument is taken even if it looks like an option: --script --data makes "--data"
      // the script's name. Moving i keeps it from being parsed again.
      value = args[++i];
    }
    // The numeric options stand before the empty-value test because their parsers refuse an empty
    // text themselves; for the others, "--script=" ends at that test. A repeated option replaces
    // its earlier value.
    if (arg == "--frames") options.frames = parseLong(arg, value, 0, kMaxHarnessFrames);
    else if (arg == "--seed") options.seed = static_cast<uint32_t>(parseLong(arg, value, 0, 0xFFFFFFFFL));
    else if (arg == "--frame-ms") options.frameMs = parseMs(arg, value);
    else if (value.empty()) throw HarnessError(arg + ": missing value");
    else if (arg == "--screenshot") options.screenshot = value;
    else if (arg == "--script") options.script = value;
    else if (arg == "--data") options.dataDir = value;
    else if (arg == "--state") options.state = value;
    else if (arg == "--record") options.record = value;
    else if (arg == "--lang") {
      if (value != "ru" && value != "en") throw HarnessError("--lang: expected ru or en, got '" + value + "'");
      options.lang = value;
    }
    else if (arg == "--window") {
      options.window = parseWindowSize(value);
      if (!options.window)
        throw HarnessError("--window: expected WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxWindowSide) +
                           ", got '" + value + "'");
    }
  }
  return options;
}

std::string harnessUsage(std::string_view program, std::string_view extra) {
  std::string usage = "usage: " + shownName(std::string(program)) + " [options]\n"
                      "  --frames N           stop after N frames (virtual time)\n"
                      "  --seed N             fix the random generator\n"
                      "  --screenshot F.png   save the last frame\n"
                      "  --script FILE        timed input events (virtual time)\n"
                      "  --data DIR           the data directory\n"
                      "  --frame-ms MS        the virtual clock's step per frame\n"
                      "  --state FILE         log screens, levels and scores to FILE\n"
                      "  --window WxH         the window's size (the picture is scaled to it)\n"
                      "  --fullscreen         start in full screen (Alt+Enter or F11 toggles it)\n"
                      "  --record FILE        write the session's input as a script to replay\n"
                      "  --lang ru|en         the language of the texts (otherwise the locale's)\n";
  if (!extra.empty()) {
    // The extra lines may lack a final newline, and without one --version would run on from the
    // last of them.
    usage += extra;
    if (usage.back() != '\n') usage += '\n';
  }
  usage += "  --version            print the version and exit\n"
           "  --help               print this and exit\n";
  if (const ProgramInfo* info = currentProgram(); info && !info->dataMarker.empty()) {
    std::error_code ec;
    usage += "The data is read from --data DIR, else from the working folder when it holds " +
             info->dataMarker.string() + ", else from share/vessik/" + info->product + " of the installation.\n";
    // With the error code, a working folder that cannot be read gives an empty path instead of an
    // exception in the middle of the help.
    usage += "data folder: " + dataFolderText(*info, std::filesystem::current_path(ec)) + "\n";
  }
  return usage;
}

// Returns the exit code when the program should end now, and nothing when it may go on. The whole
// list is searched for --help and --version before anything is refused, so "--foo --help" prints
// the help and gives 0. Only the first unknown option is named in the message.
std::optional<int> checkProgramArgs(const HarnessOptions& options, std::string_view program, std::string_view extra) {
  for (size_t i = 1; i < options.args.size(); ++i) {
    const std::string& arg = options.args[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(harnessUsage(program, extra).c_str(), stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("%s\n", versionText(shownName(std::string(program))).c_str());
      return 0;
    }
  }
  if (options.args.size() > 1) {
    std::fprintf(stderr, "%s: unknown option '%s'\n%s", shownName(std::string(program)).c_str(),
                 options.args[1].c_str(), harnessUsage(program, extra).c_str());
    return 2;
  }
  return std::nullopt;
}

std::optional<int> checkProgramArgs(int argc, const char* const* argv, std::string_view program) {
  try {
    return checkProgramArgs(parseHarnessOptions(argc, argv), program);
  } catch (const HarnessError& e) {
    // A string_view need not end in a zero byte, so its length is passed along with it.
    std::fprintf(stderr, "%.*s: %s\n%s", static_cast<int>(program.size()), program.data(), e.what(),
                 harnessUsage(program).c_str());
    return 2;
  }
}

HarnessOptions parseHarnessOptions(int argc, const char* const* argv) {
  std::vector<std::string> args;
  // A std::string cannot be built from a null pointer, so a null entry becomes an empty argument
  // and the positions stay the same.
  for (int i = 0; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  return parseHarnessOptions(args);
}

} // namespace kit
