/*
 * Keeps a window's size and fullscreen flag in an INI file, and reads sizes written as text, such
 * as 640x480. Both readers use the same range check for a side. The file may also yield 0x0 with
 * fullscreen set, so its callers must supply a size then.
 */
#include <kit/window_placement.h>

#include <kit/ini.h>

#include <charconv>

namespace kit {
namespace {

constexpr std::string_view kSection = "window";

bool validSide(int side) { return side >= 1 && side <= kMaxWindowSide; }

} // namespace

std::optional<WindowPlacement> loadWindowPlacement(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  IniFile ini(file);
  WindowPlacement placement;
  placement.width = ini.readInt(kSection, "width", 0);
  placement.height = ini.readInt(kSection, "height", 0);
  placement.fullscreen = ini.readBool(kSection, "fullscreen", false);
  if (!validSide(placement.width) || !validSide(placement.height)) {
    // A fullscreen flag is still worth keeping when the size is missing or out of range, but a
    // windowed placement without a size says nothing.
    if (!placement.fullscreen) return std::nullopt;
    placement.width = placement.height = 0;
  }
  return placement;
}

bool saveWindowPlacement(const std::filesystem::path& file, const WindowPlacement& placement, std::string* error) {
  // What else the file holds is kept; only a regular file is read (a device may never end).
  IniFile ini;
  std::error_code ec;
  if (std::filesystem::is_regular_file(file, ec)) ini.load(file);
  ini.writeInt(kSection, "width", placement.width);
  ini.writeInt(kSection, "height", placement.height);
  ini.writeBool(kSection, "fullscreen", placement.fullscreen);
  if (ini.save(file)) return true;
  if (error) *error = ini.saveError();
  return false;
}

std::optional<WindowPlacement> parseWindowSize(std::string_view text) {
  size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return std::nullopt;
  auto number = [](std::string_view part, int& value) {
    // The whole part must be digits used up by the number: "640x480x2" fails because reading stops
    // at the second x, and "640x" because nothing follows.
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    return !part.empty() && error == std::errc() && end == part.data() + part.size() && validSide(value);
  };
  WindowPlacement placement;
  if (!number(text.substr(0, x), placement.width) || !number(text.substr(x + 1), placement.height))
    return std::nullopt;
  return placement;
}

} // namespace kit
