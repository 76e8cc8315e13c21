// The remembered window ("window.ini") from anywhere: a placement is taken only with sides the
// window can have (or full screen), and what is saved reads back the same.
#include <kit/window_placement.h>

#include <cstdint>

#include "scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path file = vsk::fuzz::scratchDir() / "window.ini";
  static const std::filesystem::path saved = vsk::fuzz::scratchDir() / "saved" / "window.ini";
  vsk::fuzz::writeFile(file, data, size);
  const std::optional<kit::WindowPlacement> placement = kit::loadWindowPlacement(file);
  if (!placement) return 0;
  const bool sized = placement->width >= 1 && placement->width <= kit::kMaxWindowSide && placement->height >= 1 &&
                     placement->height <= kit::kMaxWindowSide;
  VSK_FUZZ_CHECK(sized || (placement->fullscreen && placement->width == 0 && placement->height == 0));
  std::filesystem::remove(saved);
  VSK_FUZZ_CHECK(kit::saveWindowPlacement(saved, *placement));
  const std::optional<kit::WindowPlacement> again = kit::loadWindowPlacement(saved);
  VSK_FUZZ_CHECK(again && again->width == placement->width && again->height == placement->height &&
                 again->fullscreen == placement->fullscreen);
  // Saving over the damaged file keeps the rest of it and still reads back.
  VSK_FUZZ_CHECK(kit::saveWindowPlacement(file, *placement));
  const std::optional<kit::WindowPlacement> over = kit::loadWindowPlacement(file);
  VSK_FUZZ_CHECK(over && over->width == placement->width && over->fullscreen == placement->fullscreen);
  return 0;
}
