/*
 * Writes pictures as PNG, JPEG, TGA and BMP through stb_image_write and as GIF through giflib.
 * Each writer first passes through prepare, which refuses an empty picture and makes the parent
 * folder, and reports a failed write by an exception from check. GIF takes a longer path: one
 * palette is found for all frames, each frame is turned into indices of it, and the blocks are
 * written in the order the format demands. writeImage picks the writer by the file's extension.
 */
#include "assets/image_file.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

namespace assets {
namespace {

// The empty check comes first, so a refused picture leaves no new folder behind.
std::string prepare(const std::filesystem::path& file, const Image& img) {
  if (img.empty()) throw std::runtime_error("cannot write an empty picture to " + file.string());
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  return file.string();
}

// The stb writers return 0 on failure and can be passed directly; giflib results must be compared
// with GIF_OK first.
void check(int ok, const std::string& file) {
  if (!ok) throw std::runtime_error("cannot write " + file);
}

// Alpha is dropped, not blended: a half-transparent white pixel becomes plain white.
std::vector<uint8_t> rgbBytes(const Image& img) {
  std::vector<uint8_t> out;
  out.reserve(img.pixels().size() * 3);
  for (Color c : img.pixels()) {
    out.push_back(c.r);
    out.push_back(c.g);
    out.push_back(c.b);
  }
  return out;
}

// The palette a GIF is written with, padded to a power of two of at least 2 entries.
Palette gifPalette(const std::vector<Image>& frames, const GifOptions& options) {
  Palette palette = options.palette;
  // One of the 256 slots is kept back for the transparent colour, so maxColors 32 with a
  // transparent index asks quantize for at most 31 colours.
  const int reserve = options.transparentIndex ? 1 : 0;
  if (options.transparentIndex && (*options.transparentIndex < 0 || *options.transparentIndex > 255))
    throw std::invalid_argument("GIF: transparent index must be 0..255");
  if (palette.colors.empty()) {
    // The frames are stacked into one tall picture so that a single palette serves them all: three
    // 6x6 frames give a 6x18 picture.
    Image all(frames[0].width(), frames[0].height() * static_cast<int>(frames.size()));
    for (size_t i = 0; i < frames.size(); ++i) composite(all, frames[i], 0, static_cast<int>(i) * frames[0].height(), Blend::Replace);
    palette = quantize(all, std::clamp(options.maxColors - reserve, 1, 256 - reserve));
    if (options.transparentIndex) {
      // The slot is inserted, not overwritten, so no quantized colour is lost. An index past the
      // end is capped here and reached by the padding below: with 5 colours and index 9, the slot
      // goes in at 5 and the palette then grows to 10 entries.
      const size_t at = std::min<size_t>(*options.transparentIndex, palette.colors.size());
      palette.colors.insert(palette.colors.begin() + static_cast<long>(at), Color{0, 0, 0, 255});
    }
  }
  if (palette.colors.size() > 256) throw std::invalid_argument("GIF: more than 256 colours");
  if (options.transparentIndex && *options.transparentIndex >= static_cast<int>(palette.colors.size()))
    palette.colors.resize(*options.transparentIndex + 1, Color{0, 0, 0, 255});
  // GifMakeMapObject accepts only powers of two, so 5 colours are padded with black to 8.
  size_t size = 2;
  while (size < palette.colors.size()) size *= 2;
  palette.colors.resize(size, Color{0, 0, 0, 255});
  return palette;
}

// Indices of the nearest colours, never the transparent slot for visible pixels.
std::vector<uint8_t> gifIndices(const Image& img, const Palette& palette, std::optional<int> transparent) {
  if (!transparent) return remap(img, palette);
  Palette visible = palette;
  std::vector<int> original;
  visible.colors.clear();
  // Taking the transparent slot out shifts the later colours down, and original maps them back:
  // with slot 0 transparent, position 0 in visible is index 1 in the file.
  for (size_t i = 0; i < palette.colors.size(); ++i)
    if (static_cast<int>(i) != *transparent) {
      visible.colors.push_back(palette.colors[i]);
      original.push_back(static_cast<int>(i));
    }
  std::vector<uint8_t> out(img.pixels().size());
  for (size_t i = 0; i < out.size(); ++i) {
    const Color c = img.pixels()[i];
    // GIF has no partial transparency, so alpha 127 and below becomes the transparent index and
    // 128 and above a visible colour.
    out[i] = static_cast<uint8_t>(c.a < 128 ? *transparent : original[visible.nearest(c)]);
  }
  return out;
}

// Closes the GIF when a check throws midway. The pointer is set to null once the normal path takes
// over the closing.
struct GifCloser {
  GifFileType* gif;
  ~GifCloser() {
    if (gif) EGifCloseFile(gif, nullptr);
  }
};

}  // namespace

void writePng(const std::filesystem::path& file, const Image& img) {
  const std::string name = prepare(file, img);
  check(stbi_write_png(name.c_str(), img.width(), img.height(), 4, img.bytes(), img.width() * 4), name);
}

void writeJpeg(const std::filesystem::path& file, const Image& img, int quality) {
  const std::string name = prepare(file, img);
  const std::vector<uint8_t> rgb = rgbBytes(img);
  check(stbi_write_jpg(name.c_str(), img.width(), img.height(), 3, rgb.data(), std::clamp(quality, 1, 100)), name);
}

void writeTga(const std::filesystem::path& file, const Image& img) {
  const std::string name = prepare(file, img);
  // This is a global switch of stb_image_write; 0 makes it store the pixels uncompressed.
  stbi_write_tga_with_rle = 0;
  check(stbi_write_tga(name.c_str(), img.width(), img.height(), 4, img.bytes()), name);
}

void writeBmp(const std::filesystem::path& file, const Image& img, BmpBits bits) {
  const std::string name = prepare(file, img);
  if (bits == BmpBits::Rgba32) {
    check(stbi_write_bmp(name.c_str(), img.width(), img.height(), 4, img.bytes()), name);
  } else {
    const std::vector<uint8_t> rgb = rgbBytes(img);
    check(stbi_write_bmp(name.c_str(), img.width(), img.height(), 3, rgb.data()), name);
  }
}

void writeGif(const std::filesystem::path& file, const Image& img, const GifOptions& options) {
  writeGif(file, std::vector<Image>{img}, options);
}

void writeGif(const std::filesystem::path& file, const std::vector<Image>& frames, const GifOptions& options) {
  if (frames.empty()) throw std::runtime_error("cannot write a GIF without frames: " + file.string());
  const std::string name = prepare(file, frames[0]);
  // prepare looked at the first frame only; equal sizes mean that the others are not empty either.
  for (const Image& f : frames)
    if (f.width() != frames[0].width() || f.height() != frames[0].height())
      throw std::invalid_argument("GIF frames must have one size: " + name);
  // A bad palette or transparent index throws here, before the file is opened and truncated, so an
  // existing file keeps its content.
  const Palette palette = gifPalette(frames, options);

  // giflib creates a named file readable by its owner only; data is for every user, so the
  // file is opened here with the usual mode (the umask decides) and handed over.
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw std::runtime_error("cannot write " + name);
  int error = 0;
  GifCloser closer{EGifOpenFileHandle(fd, &error)};
  // giflib owns the descriptor only after a successful open, and then EGifCloseFile closes it;
  // after a failure it must be closed here.
  if (!closer.gif) ::close(fd);
  if (!closer.gif) throw std::runtime_error("cannot write " + name + ": " + GifErrorString(error));
  GifFileType* gif = closer.gif;
  // The loop and transparency extensions belong to GIF89a, so the version is set before the header
  // is written.
  EGifSetGifVersion(gif, true);

  ColorMapObject* map = GifMakeMapObject(static_cast<int>(palette.colors.size()), nullptr);
  if (!map) throw std::runtime_error("GIF: out of memory");
  for (size_t i = 0; i < palette.colors.size(); ++i)
    map->Colors[i] = {palette.colors[i].r, palette.colors[i].g, palette.colors[i].b};
  const int w = frames[0].width(), h = frames[0].height();
  const int screenOk = EGifPutScreenDesc(gif, w, h, 8, 0, map);
  // giflib keeps its own copy of the map, so it is freed before the check, which may throw.
  GifFreeMapObject(map);
  check(screenOk == GIF_OK, name);

  if (frames.size() > 1) {
    // The application extension that makes viewers loop the animation.
    static const char kNetscape[] = "NETSCAPE2.0";
    // The sub-block holds its id 1 and a 16-bit repeat count, low byte first; a count of 0 means
    // to loop for ever.
    const unsigned char loop[] = {1, 0, 0};
    check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
              EGifPutExtensionBlock(gif, 11, kNetscape) == GIF_OK && EGifPutExtensionBlock(gif, 3, loop) == GIF_OK &&
              EGifPutExtensionTrailer(gif) == GIF_OK,
          name);
  }
  for (const Image& frame : frames) {
    // The control block applies to the image that follows it, so it is written before each image
    // descriptor. A single picture without transparency needs none.
    if (options.transparentIndex || frames.size() > 1) {
      GraphicsControlBlock gcb{};
      gcb.DisposalMode = DISPOSE_BACKGROUND;
      gcb.UserInputFlag = false;
      gcb.DelayTime = frames.size() > 1 ? options.frameDelay : 0;
      gcb.TransparentColor = options.transparentIndex ? *options.transparentIndex : NO_TRANSPARENT_COLOR;
      GifByteType ext[4];
      const size_t len = EGifGCBToExtension(&gcb, ext);
      check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(len), ext) == GIF_OK, name);
    }
    check(EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK, name);
    std::vector<uint8_t> indices = gifIndices(frame, palette, options.transparentIndex);
    for (int y = 0; y < h; ++y) check(EGifPutLine(gif, indices.data() + static_cast<size_t>(y) * w, w) == GIF_OK, name);
  }
  // The pointer is taken from the closer first, so a failed close is not repeated by the
  // destructor. The result is checked because the last buffered data may reach the disk only now.
  GifFileType* done = closer.gif;
  closer.gif = nullptr;
  check(EGifCloseFile(done, &error) == GIF_OK, name);
}

void writeImage(const std::filesystem::path& file, const Image& img) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".png") return writePng(file, img);
  if (ext == ".jpg" || ext == ".jpeg") return writeJpeg(file, img);
  if (ext == ".tga") return writeTga(file, img);
  if (ext == ".bmp") return writeBmp(file, img);
  // GIF is the one format here that needs a slot chosen for transparency; index 0 lets pixels with
  // alpha below 128 stay see-through.
  if (ext == ".gif") return writeGif(file, img, GifOptions{.transparentIndex = 0});
  throw std::runtime_error("no picture writer for " + file.string());
}

}  // namespace assets
