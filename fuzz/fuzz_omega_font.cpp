// OMEGA font tables from anywhere, for a picture of 512 x 512: loaded or refused, then texts of
// any bytes measured and drawn with them.
#include <kit/image.h>

#include <SDL.h>

#include <cstdint>
#include <string>

#include "omega_engine_up.h"

namespace {

std::string gPicture;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vsk::fuzz::startOmegaEngine(false);
  gPicture = (vsk::fuzz::scratchDir() / "font.bmp").string();
  kit::SurfacePtr surface = kit::surfaceFromImage(kit::Image(512, 512, 0xFFFFFFFF));
  if (SDL_SaveBMP(surface.get(), gPicture.c_str()) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string table = (vsk::fuzz::scratchDir() / "font.ofi").string();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // The table up to a line "text", then what is drawn with it.
  const size_t split = bytes.find("\ntext\n");
  vsk::fuzz::writeFile(table, bytes.substr(0, split));
  const std::string text = split == std::string::npos ? bytes.substr(0, 64) : bytes.substr(split + 6);

  const int font = Text_LoadFontFromFile(gPicture.c_str(), table.c_str(), 0, 0);
  if (!font) return 0;
  for (float scale : {1.0f, 0.5f, 3.0f}) {
    const float width = Text_GetWidth(font, text.c_str(), scale, 1);
    VSK_FUZZ_CHECK(width >= 0);
    Text_Draw(font, -5, 3, text.c_str(), scale, -2, 200, 0xFF8040);
  }
  SDL_RenderPresent(omega_engine::renderer());  // as a frame ends: the drawing queue is emptied
  omega_engine::state().fonts.erase(font);
  for (auto it = omega_engine::state().textures.begin(); it != omega_engine::state().textures.end();)
    it = omega_engine::state().textures.erase(it);
  return 0;
}
