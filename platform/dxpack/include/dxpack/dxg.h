#pragma once
// The image-list file ("data.dxg"): named pictures with their frame size and transparency.
//
// Layout, little-endian: "DXG1", u32 image count, then per image: u16 name length and the
// name's bytes, u16 width, height, pattern width, pattern height, u8 flags (1: transparent),
// u32 transparent colour (0x00BBGGRR), then width x height pixels as bytes r, g, b, a, row
// by row. Nothing may follow the last image.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "vcl/exception.h"

namespace dx {

// A damaged image-list file: the message says what is wrong and where.
class EDxgError : public vcl::Exception {
 public:
  using vcl::Exception::Exception;
};

struct DxgImage {
  std::string name;
  int width = 0, height = 0;
  int patternWidth = 0, patternHeight = 0;
  bool transparent = false;
  uint32_t transparentColor = 0;  // 0x00BBGGRR
  std::vector<uint32_t> pixels;   // width * height, 0xAARRGGBB
};

inline constexpr int kDxgMaxSide = 16384;
// A list file larger than this is refused unread (the game's own is a quarter of a megabyte).
inline constexpr std::uintmax_t kMaxDxgFileBytes = std::uintmax_t(64) << 20;

std::vector<uint8_t> encodeDxg(const std::vector<DxgImage>& images);
// Raises EDxgError for anything that is not a whole, well-formed file.
std::vector<DxgImage> decodeDxg(std::span<const uint8_t> bytes);

// Raises vcl::EFOpenError when the file cannot be written or read.
void writeDxgFile(const std::filesystem::path& path, const std::vector<DxgImage>& images);
std::vector<DxgImage> readDxgFile(const std::filesystem::path& path);

}  // namespace dx
