/*
 * Captures pictures from an SDL renderer or the current OpenGL context and saves them as PNG
 * files. The capture functions return an Image of 32-bit ARGB pixels, or an empty one on failure,
 * and the screenshot functions pass it straight to savePng(), which does the checking. The PNG is
 * encoded in memory first and then handed to the atomic file writer in one piece.
 */
#include <kit/screenshot.h>

#include <kit/atomic_file.h>

#include <SDL_video.h>
#include <stb_image_write.h>

#include <cstdio>
#include <vector>

namespace kit {

namespace {

void appendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// Returns false so that a caller can set the message and leave in one statement; error may be null
// when no message is wanted.
bool refuse(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

} // namespace

bool savePng(const std::filesystem::path& path, const uint32_t* argb, int width, int height, int pitchBytes,
             std::string* error) {
  if (!argb || width <= 0 || height <= 0 || pitchBytes < width * 4)
    return refuse(error, path.string() + ": no picture to save");
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    // The pitch counts bytes and may exceed the row's pixels: with width 3 and pitch 16, row 1
    // starts at byte 16 and the 4 bytes of padding are skipped.
    auto row = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(argb) + static_cast<size_t>(y) * pitchBytes);
    uint8_t* out = &rgba[static_cast<size_t>(y) * width * 4];
    for (int x = 0; x < width; ++x) {
      uint32_t p = row[x];
      // The encoder takes bytes in the order red, green, blue, alpha, so the packed pixels are
      // taken apart one by one.
      out[4 * x + 0] = redOf(p);
      out[4 * x + 1] = greenOf(p);
      out[4 * x + 2] = blueOf(p);
      out[4 * x + 3] = alphaOf(p);
    }
  }
  std::string png;
  if (!stbi_write_png_to_func(appendBytes, &png, width, height, 4, rgba.data(), width * 4))
    return refuse(error, path.string() + ": the picture cannot be encoded");
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  return writeFileAtomically(path, png, error);
}

bool savePng(const std::filesystem::path& path, const Image& image, std::string* error) {
  return savePng(path, image.pixels.data(), image.width, image.height, image.width * 4, error);
}

Image readRendererPixels(SDL_Renderer* renderer) {
  if (!renderer) return {};
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return {};
  // With a render target set, the read comes from that texture, so its size replaces the window's.
  if (SDL_Texture* target = SDL_GetRenderTarget(renderer))
    SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
  Image image(w, h);
  if (image.empty()) return {};
  // The viewport would offset the read; the whole target is wanted.
  SDL_Rect viewport;
  SDL_RenderGetViewport(renderer, &viewport);
  SDL_RenderSetViewport(renderer, nullptr);
  SDL_Rect whole{0, 0, w, h};
  int result = SDL_RenderReadPixels(renderer, &whole, SDL_PIXELFORMAT_ARGB8888, image.pixels.data(), w * 4);
  // Restored before the result is checked, so a failed read does not leave the renderer with a
  // changed viewport.
  SDL_RenderSetViewport(renderer, &viewport);
  if (result != 0) return {};
  // Windows have no alpha of their own: what is shown is opaque.
  if (!SDL_GetRenderTarget(renderer))
    for (uint32_t& p : image.pixels) p |= 0xFF000000u;
  return image;
}

bool saveRendererScreenshot(SDL_Renderer* renderer, const std::filesystem::path& path, std::string* error) {
  return savePng(path, readRendererPixels(renderer), error);
}

Image readGLPixels(int width, int height) {
  using ReadPixels = void (*)(int, int, int, int, unsigned, unsigned, void*);
  using PixelStore = void (*)(unsigned, int);
  // Looked up at run time, so this code does not have to be linked against an OpenGL library.
  auto readPixels = reinterpret_cast<ReadPixels>(SDL_GL_GetProcAddress("glReadPixels"));
  auto pixelStore = reinterpret_cast<PixelStore>(SDL_GL_GetProcAddress("glPixelStorei"));
  if (!readPixels || !SDL_GL_GetCurrentContext()) return {};
  Image image(width, height);
  if (image.empty()) return {};
  constexpr unsigned kBgra = 0x80E1, kUnsignedInt8888Rev = 0x8367, kPackAlignment = 0x0D05;
  if (pixelStore) pixelStore(kPackAlignment, 4);
  std::vector<uint32_t> flipped(image.pixels.size());
  readPixels(0, 0, width, height, kBgra, kUnsignedInt8888Rev, flipped.data());
  // OpenGL delivers the bottom row first, so the rows are turned over: with height 3, y = 0 takes
  // row 2. Alpha is set to opaque whatever the framebuffer holds.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.at(x, y) = flipped[static_cast<size_t>(height - 1 - y) * width + x] | 0xFF000000u;
  return image;
}

bool saveGLScreenshot(int width, int height, const std::filesystem::path& path, std::string* error) {
  return savePng(path, readGLPixels(width, height), error);
}

} // namespace kit
