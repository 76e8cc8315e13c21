/*
 * Recognises a GIF by its signature and decodes its first frame with giflib into an 8-bit paletted
 * SDL surface. decodeGif walks the records, keeps the transparent index it meets on the way and
 * hands the first image to readFrame. The surface has the frame's own size, and the frame's offset
 * within the logical screen is not applied. The caller keeps the stream and receives the surface
 * to free; a giflib error gives null.
 */
#include <kit/gif_decoding.h>

#include <gif_lib.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace kit {
namespace {

int readFromStream(GifFileType* gif, GifByteType* data, int length) {
  if (length <= 0)
    return 0;
  return static_cast<int>(SDL_RWread(static_cast<SDL_RWops*>(gif->UserData), data, 1, static_cast<size_t>(length)));
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

// The transparent index of a graphic control extension, or -1.
int transparentIndex(const std::vector<GifByteType>& control) {
  // The lowest flag bit says whether byte 3 holds an index: 01 0A 00 05 gives 5, while 00 0A 00 05
  // gives -1.
  return control.size() >= 4 && (control[0] & 1) ? control[3] : -1;
}

SDL_Surface* readFrame(GifFileType* gif, int transparent) {
  if (DGifGetImageDesc(gif) == GIF_ERROR)
    return nullptr;
  const GifImageDesc& desc = gif->Image;
  const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
  if (desc.Width <= 0 || desc.Height <= 0 || !map)
    return nullptr;
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, desc.Width, desc.Height, 8, SDL_PIXELFORMAT_INDEX8);
  if (!frame)
    return nullptr;
  // All 256 entries are filled, so a pixel index beyond a shorter colour map shows as opaque
  // black.
  std::vector<SDL_Color> colours(256, SDL_Color{0, 0, 0, 255});
  for (int i = 0; i < map->ColorCount && i < 256; ++i)
    colours[i] = {map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue, 255};
  SDL_SetPaletteColors(frame->format->palette, colours.data(), 0, 256);
  // Interlaced frames store rows in four passes.
  std::vector<int> order;
  if (desc.Interlace) {
    // The file's rows go to these places in turn; for a height of 10 they are 0, 8, 4, 2, 6, 1, 3,
    // 5, 7, 9.
    for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
      for (int y = start; y < desc.Height; y += step)
        order.push_back(y);
  } else {
    for (int y = 0; y < desc.Height; ++y)
      order.push_back(y);
  }
  for (int y : order) {
    // Rows are pitch bytes apart, which may be more than the width because SDL pads them.
    auto* row = static_cast<GifPixelType*>(frame->pixels) + static_cast<ptrdiff_t>(y) * frame->pitch;
    if (DGifGetLine(gif, row, desc.Width) == GIF_ERROR) {
      SDL_FreeSurface(frame);
      return nullptr;
    }
  }
  if (transparent >= 0)
    SDL_SetColorKey(frame, SDL_TRUE, static_cast<Uint32>(transparent));
  return frame;
}

} // namespace

bool isGif(SDL_RWops* rw) {
  Sint64 start = SDL_RWtell(rw);
  char head[6] = {};
  bool gif = SDL_RWread(rw, head, 1, 6) == 6 && (std::memcmp(head, "GIF87a", 6) == 0 || std::memcmp(head, "GIF89a", 6) == 0);
  // Goes back to where the caller stood, so that decodeGif can read the signature again.
  SDL_RWseek(rw, start, RW_SEEK_SET);
  return gif;
}

SDL_Surface* decodeGif(SDL_RWops* rw) {
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(rw, readFromStream, &error));
  if (!gif)
    return nullptr;
  int transparent = -1;
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR)
      return nullptr;
    if (record == IMAGE_DESC_RECORD_TYPE)
      return readFrame(gif.get(), transparent);
    if (record != EXTENSION_RECORD_TYPE)
      return nullptr; // the trailer before any frame
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR)
      return nullptr;
    for (bool first = true; block; first = false) {
      // block[0] counts the data bytes that follow it. A later control extension before the frame
      // replaces the index of an earlier one.
      if (code == GRAPHICS_EXT_FUNC_CODE && first)
        transparent = transparentIndex(std::vector<GifByteType>(block + 1, block + 1 + block[0]));
      if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR)
        return nullptr;
    }
  }
}

} // namespace kit
