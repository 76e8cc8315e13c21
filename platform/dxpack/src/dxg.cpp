/*
 * Turns a list of images into the bytes of one image list file and back. encodeDxg and decodeDxg
 * work in memory on the same layout: signature, image count, then for each image its name, sizes,
 * flags, transparent colour and pixels, numbers low byte first. Both pass each image through
 * validate, so the writer refuses sizes and names the reader would refuse. writeDxgFile and
 * readDxgFile add the disk and put the path into their own errors.
 */
#include "dxpack/dxg.h"

#include <kit/atomic_file.h>
#include <kit/file_read.h>

#include <fstream>
#include <iterator>

namespace dx {
namespace {

constexpr char kMagic[4] = {'D', 'X', 'G', '1'};
constexpr uint32_t kMaxImages = 65536;

void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
  // Low half first: 0x12345678 goes out as 78 56 34 12, the order u32 puts together again.
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// Walks the bytes front to back without owning them, so they must outlive it and the pointers take
// returns. Every read goes through take, which keeps pos_ within the span.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  size_t offset() const { return pos_; }
  size_t left() const { return bytes_.size() - pos_; }

  const uint8_t* take(size_t n, const char* what) {
    // Compares with what is left instead of adding n to pos_, so a huge n cannot wrap round and
    // pass.
    if (left() < n)
      throw EDxgError("image list file ends early: " + std::string(what) + " at byte " + std::to_string(pos_) +
                      " needs " + std::to_string(n) + " bytes, " + std::to_string(left()) + " left");
    const uint8_t* p = bytes_.data() + pos_;
    pos_ += n;
    return p;
  }
  uint32_t u8(const char* what) { return *take(1, what); }
  uint32_t u16(const char* what) {
    const uint8_t* p = take(2, what);
    return p[0] | (p[1] << 8);
  }
  uint32_t u32(const char* what) {
    const uint8_t* p = take(4, what);
    // The top byte is widened to unsigned first: as an int, 0x80 shifted by 24 would land in the
    // sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

void check(bool ok, const std::string& message) {
  if (!ok) throw EDxgError(message);
}

void validate(const DxgImage& image, const std::string& where) {
  check(!image.name.empty() && image.name.size() <= 0xFFFF, where + ": bad name length");
  check(image.width >= 0 && image.height >= 0 && image.width <= kDxgMaxSide && image.height <= kDxgMaxSide,
        where + ": picture size " + std::to_string(image.width) + "x" + std::to_string(image.height) +
            " out of range");
  // A frame of 0x0 passes, and the picture need not divide evenly: 4 wide in a picture 6 wide is
  // accepted.
  check(image.patternWidth >= 0 && image.patternHeight >= 0 && image.patternWidth <= image.width &&
            image.patternHeight <= image.height,
        where + ": frame size " + std::to_string(image.patternWidth) + "x" + std::to_string(image.patternHeight) +
            " larger than the picture");
}

}  // namespace

std::vector<uint8_t> encodeDxg(const std::vector<DxgImage>& images) {
  check(images.size() <= kMaxImages, "too many images for an image list file");
  std::vector<uint8_t> out(std::begin(kMagic), std::end(kMagic));
  put32(out, static_cast<uint32_t>(images.size()));
  for (const DxgImage& image : images) {
    const std::string where = "image \"" + image.name + "\"";
    validate(image, where);
    // The file stores no pixel count; the reader derives it from width times height, so a mismatch
    // would shift everything after this image.
    check(image.pixels.size() == static_cast<size_t>(image.width) * image.height,
          where + ": pixel count does not match its size");
    put16(out, static_cast<uint32_t>(image.name.size()));
    out.insert(out.end(), image.name.begin(), image.name.end());
    put16(out, image.width);
    put16(out, image.height);
    put16(out, image.patternWidth);
    put16(out, image.patternHeight);
    out.push_back(image.transparent ? 1 : 0);
    // The reader rejects a colour above 0xFFFFFF, so the high byte is dropped here.
    put32(out, image.transparentColor & 0xFFFFFF);
    for (uint32_t p : image.pixels) {
      // Red, green, blue, then alpha: 0x80112233 is stored as 11 22 33 80.
      out.push_back(static_cast<uint8_t>(p >> 16));
      out.push_back(static_cast<uint8_t>(p >> 8));
      out.push_back(static_cast<uint8_t>(p));
      out.push_back(static_cast<uint8_t>(p >> 24));
    }
  }
  return out;
}

std::vector<DxgImage> decodeDxg(std::span<const uint8_t> bytes) {
  Reader in(bytes);
  const uint8_t* magic = in.take(4, "signature");
  check(std::equal(magic, magic + 4, kMagic), "not an image list file (bad signature)");
  const uint32_t count = in.u32("image count");
  check(count <= kMaxImages, "image list file claims " + std::to_string(count) + " images");
  std::vector<DxgImage> images;
  for (uint32_t i = 0; i < count; ++i) {
    DxgImage image;
    const std::string where = "image " + std::to_string(i + 1);
    const uint32_t nameLength = in.u16("name length");
    const uint8_t* name = in.take(nameLength, "name");
    image.name.assign(reinterpret_cast<const char*>(name), nameLength);
    image.width = static_cast<int>(in.u16("width"));
    image.height = static_cast<int>(in.u16("height"));
    image.patternWidth = static_cast<int>(in.u16("frame width"));
    image.patternHeight = static_cast<int>(in.u16("frame height"));
    const uint32_t flags = in.u8("flags");
    check((flags & ~1u) == 0, where + ": unknown flags " + std::to_string(flags));
    image.transparent = flags & 1;
    image.transparentColor = in.u32("transparent colour");
    check(image.transparentColor <= 0xFFFFFF, where + ": bad transparent colour");
    // Must come before the pixel count is worked out: it bounds both sides, and with them the
    // product.
    validate(image, where + " (\"" + image.name + "\")");
    const size_t n = static_cast<size_t>(image.width) * image.height;
    // Taken before the resize, so a header claiming a large picture fails on the missing bytes
    // before memory is set aside for it.
    const uint8_t* px = in.take(n * 4, "pixels");
    image.pixels.resize(n);
    for (size_t k = 0; k < n; ++k) {
      const uint8_t* p = px + k * 4;
      image.pixels[k] = (static_cast<uint32_t>(p[3]) << 24) | (p[0] << 16) | (p[1] << 8) | p[2];
    }
    images.push_back(std::move(image));
  }
  check(in.left() == 0, std::to_string(in.left()) + " stray bytes after the last image");
  return images;
}

void writeDxgFile(const std::filesystem::path& path, const std::vector<DxgImage>& images) {
  // Encoded before the disk is touched, so an image that is refused leaves the existing file
  // alone.
  const std::vector<uint8_t> bytes = encodeDxg(images);
  // Replaced whole: a failed write keeps the old list.
  std::string error;
  if (!kit::writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error))
    throw vcl::EFOpenError("Cannot create file \"" + path.generic_string() + "\": " + error);
}

// A file that cannot be read gives EFOpenError, one whose contents are wrong EDxgError.
std::vector<DxgImage> readDxgFile(const std::filesystem::path& path) {
  vcl::CheckReadable(path, path);
  std::string bytes;
  try {
    bytes = kit::readFileLimited(path, kMaxDxgFileBytes);
  } catch (const kit::FileReadError& e) {
    throw vcl::EFOpenError("Cannot read file \"" + path.generic_string() + "\": " + e.what());
  }
  try {
    // The images hold copies of their names and pixels, so bytes may go when this returns.
    return decodeDxg(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  } catch (const EDxgError& e) {
    throw EDxgError(path.generic_string() + ": " + e.what());
  }
}

}  // namespace dx
