#pragma once
// A window's size and full-screen state as a player left them, kept in a small INI file in
// the program's user folder so the next start opens the same way.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

struct WindowPlacement {
  int width = 0, height = 0; // the windowed size; 0 for the picture's own size
  bool fullscreen = false;
};

// Widths and heights the kit accepts for a window.
inline constexpr int kMaxWindowSide = 16384;

// Nothing when the file is missing or holds no usable size.
std::optional<WindowPlacement> loadWindowPlacement(const std::filesystem::path& file);
// Replaces the file whole; false (the old file kept) with the reason in *error when given.
bool saveWindowPlacement(const std::filesystem::path& file, const WindowPlacement& placement,
                         std::string* error = nullptr);

// "WxH" as --window takes it (1..kMaxWindowSide each); nothing when malformed.
std::optional<WindowPlacement> parseWindowSize(std::string_view text);

} // namespace kit
