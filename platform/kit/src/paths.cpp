/*
 * Finds files whose names may be spelled with backslashes or other letter case, and picks the
 * folder for a program's own files. findFile() tries the path as given, then with forward slashes,
 * then walks it component by component against real directory entries. userDir() returns a usable
 * data folder or builds one from an XDG variable, HOME or the temporary folder. Failure to list or
 * create a directory is not reported, so the returned path may not exist.
 */
#include <kit/paths.h>

#include <kit/data_locator.h>
#include <kit/program.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace kit {
namespace {

bool pathExists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

bool equalsIgnoreAsciiCase(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

// The entry of dir whose name equals name ignoring case, the first in name order.
std::string matchInDirectory(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec);
  std::string best;
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string entry = it->path().filename().string();
    // Directory order is unspecified; taking the smallest name makes the choice repeatable, with
    // "DATA" winning over "Data".
    if (equalsIgnoreAsciiCase(entry, name) && (best.empty() || entry < best)) best = entry;
  }
  return best;
}

// Repeated and trailing slashes vanish: "/a//b/" gives "a" and "b" with absolute set.
std::vector<std::string> splitComponents(const std::string& text, bool& absolute) {
  std::vector<std::string> parts;
  absolute = !text.empty() && text[0] == '/';
  std::string current;
  for (char c : text) {
    if (c == '/') {
      if (!current.empty()) parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(current);
  return parts;
}

} // namespace

fs::path findFile(const fs::path& path) {
  if (path.empty() || pathExists(path)) return path;
  std::string text = path.string();
  std::replace(text.begin(), text.end(), '\\', '/');
  if (pathExists(text)) return text;

  bool absolute = false;
  std::vector<std::string> parts = splitComponents(text, absolute);
  fs::path result = absolute ? fs::path("/") : fs::path();
  bool matching = true;
  for (const std::string& part : parts) {
    // After the first component without a match, the rest is appended unchanged. If only "Data"
    // exists, "data/new/x.txt" becomes "Data/new/x.txt", so a new file lands in the existing
    // folder.
    if (matching && part != "." && part != "..") {
      fs::path candidate = result / part;
      if (!pathExists(candidate)) {
        std::string match = matchInDirectory(result, part);
        if (!match.empty()) candidate = result / match;
        else matching = false;
      }
      result = candidate;
    } else {
      result /= part;
    }
  }
  if (!matching) {
    // Keep the caller's own spelling when nothing of it exists at all.
    bool anyResolved = result.string() != text;
    if (!anyResolved) return path.string().find('\\') == std::string::npos ? path : fs::path(text);
  }
  return result;
}

fs::path userDir(UserFiles kind, std::string_view program) {
  struct Base {
    const char* variable;
    const char* underHome;
  };
  static constexpr Base kBases[] = {
      {"XDG_DATA_HOME", ".local/share"}, {"XDG_CONFIG_HOME", ".config"}, {"XDG_STATE_HOME", ".local/state"}};
  // The enum value is the table index, so kBases must keep the order of UserFiles.
  const Base& b = kBases[static_cast<int>(kind)];
  fs::path base;
  // XDG folders are absolute paths; a relative value is ignored, as the XDG rules say.
  if (const char* xdg = std::getenv(b.variable); xdg && *xdg == '/') base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home) base = fs::path(home) / b.underHome;
  else base = fs::temp_directory_path();
  std::string name(program);
  // The product name replaces the program name only when the caller asks for the running program's
  // folder.
  if (const ProgramInfo* info = currentProgram(); info && info->name == name && !info->product.empty())
    name = info->product;
  fs::path dir = base / name;
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir;
}

fs::path userDir(std::string_view program, const fs::path& dataDir, UserFiles kind) {
  // The data folder itself is used only when it is given, writable and not an installed one;
  // otherwise the files go to the user's folder.
  if (!dataDir.empty() && access(dataDir.c_str(), W_OK) == 0 && !isInstalledData(dataDir)) return dataDir;
  return userDir(kind, program);
}

} // namespace kit
