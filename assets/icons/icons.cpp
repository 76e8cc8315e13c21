// gen-icons: a program's desktop icon from its own generated art. The picture (a file of its
// data, optionally a rectangle of it) is set on a rounded tile in the game's colour; the tile is
// written as scalable SVG and rendered from that to the PNG sizes a desktop looks for.
//
//   gen-icons OUT NAME PICTURE COLOUR [X Y W H]
//   -> OUT/hicolor/scalable/apps/NAME.svg, OUT/hicolor/{48x48,128x128,256x256}/apps/NAME.png
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "assets/image.h"
#include "assets/image_file.h"
#include "assets/svg.h"

namespace fs = std::filesystem;

namespace {

assets::Image loadPicture(const fs::path& file) {
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (!pixels) throw std::runtime_error("cannot read " + file.string() + ": " + stbi_failure_reason());
  assets::Image img(w, h);
  for (int i = 0; i < w * h; ++i)
    img.pixels()[i] = {pixels[4 * i], pixels[4 * i + 1], pixels[4 * i + 2], pixels[4 * i + 3]};
  stbi_image_free(pixels);
  return img;
}

// Small pixel art is enlarged by whole multiples first, so the tile shows sharp pixels.
assets::Image enlarged(const assets::Image& art) {
  const int factor = std::max(1, 200 / std::max(art.width(), art.height()));
  assets::Image out(art.width() * factor, art.height() * factor);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) out.at(x, y) = art.at(x / factor, y / factor);
  return out;
}

std::string base64(const std::string& bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
    out += kDigits[(n >> 18) & 63];
    out += kDigits[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
  }
  return out;
}

std::string pngBytes(const assets::Image& img, const fs::path& scratch) {
  assets::writePng(scratch, img);
  std::ifstream in(scratch, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove(scratch);
  return bytes;
}

// A 256-unit tile: rounded, lit from above, with the art fitted into its middle.
std::string tileSvg(const assets::Image& art, const std::string& artPng, const std::string& colour) {
  const double fit = 200.0 / std::max(art.width(), art.height());
  const double w = art.width() * fit, h = art.height() * fit;
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
         "width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
         "  <defs><linearGradient id=\"light\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
         "<stop offset=\"0\" stop-color=\"#ffffff\" stop-opacity=\"0.45\"/>"
         "<stop offset=\"1\" stop-color=\"#000000\" stop-opacity=\"0.25\"/></linearGradient></defs>\n"
         "  <rect x=\"8\" y=\"8\" width=\"240\" height=\"240\" rx=\"44\" fill=\"" + colour + "\"/>\n"
         "  <rect x=\"8\" y=\"8\" width=\"240\" height=\"240\" rx=\"44\" fill=\"url(#light)\"/>\n"
         "  <rect x=\"10\" y=\"10\" width=\"236\" height=\"236\" rx=\"42\" fill=\"none\" stroke=\"#000000\" "
         "stroke-opacity=\"0.35\" stroke-width=\"4\"/>\n"
         "  <image x=\"" + std::to_string((256 - w) / 2) + "\" y=\"" + std::to_string((256 - h) / 2) + "\" width=\"" +
         std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" preserveAspectRatio=\"xMidYMid meet\" "
         "xlink:href=\"data:image/png;base64," + base64(artPng) + "\"/>\n"
         "</svg>\n";
}

constexpr const char* kUsage = "usage: gen-icons OUT NAME PICTURE COLOUR [X Y W H]\n";

// The usage (0), a refusal (2) or a run (-1). An option is never taken for a folder or a name.
int checkArguments(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  if (argc != 5 && argc != 9) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  for (int i = 1; i < 5; ++i) {
    if (argv[i][0] == '-' || argv[i][0] == '\0') {
      std::fprintf(stderr, "gen-icons: '%s' is an option or empty, not a folder, name, picture or colour\n%s", argv[i],
                   kUsage);
      return 2;
    }
  }
  return -1;
}

} // namespace

int main(int argc, char** argv) {
  if (const int status = checkArguments(argc, argv); status >= 0) return status;
  try {
    const fs::path out = argv[1];
    const std::string name = argv[2];
    assets::Image art = loadPicture(argv[3]);
    if (argc == 9) art = art.crop(std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7]), std::atoi(argv[8]));
    if (art.empty()) throw std::runtime_error("the picture's rectangle is empty");
    art = enlarged(art);
    fs::create_directories(out / "hicolor/scalable/apps");
    const std::string svg = tileSvg(art, pngBytes(art, out / (name + ".art.png")), argv[4]);
    std::ofstream(out / "hicolor/scalable/apps" / (name + ".svg"), std::ios::binary) << svg;
    for (int size : {48, 128, 256}) {
      const std::string folder = std::to_string(size) + "x" + std::to_string(size);
      assets::writePng(out / "hicolor" / folder / "apps" / (name + ".png"), assets::renderSvg(svg, size, size));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gen-icons: %s\n", e.what());
    return 1;
  }
  return 0;
}
