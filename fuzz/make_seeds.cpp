// Writes the binary seed inputs of the fuzz targets: fuzz_seeds OUTDIR makes OUTDIR/<target>/.
// Text seeds live in fuzz/corpus/ beside the sources.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#if __has_include("dxpack/dxg.h")
#include "dxpack/dxg.h"
// Builds small hand-made and pseudo-random inputs and writes each under the folder of the target
// that reads it. main sets gOut first, as the seed functions build their paths from it, then runs
// them in turn. Pictures are saved through SDL, the other seeds are byte vectors passed to write.
// The image-list seeds are made only if this macro is defined, that is when the dxpack header is
// found.
#define HAVE_DXPACK 1
#endif

namespace fs = std::filesystem;

namespace {

fs::path gOut;

void write(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes) {
  fs::create_directories(gOut / target);
  std::ofstream out(gOut / target / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> randomBytes(std::mt19937& rng, size_t n) {
  std::vector<uint8_t> bytes(n);
  for (auto& b : bytes) b = static_cast<uint8_t>(rng());
  return bytes;
}


// A small picture with all three alpha classes, in the formats a game ships.
void imageSeeds() {
  SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormat(0, 12, 7, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < rgba->h; ++y)
    for (int x = 0; x < rgba->w; ++x) {
      uint32_t alpha = x < 4 ? 0 : x < 8 ? 128 : 255;
      static_cast<uint32_t*>(rgba->pixels)[y * rgba->pitch / 4 + x] = alpha << 24 | (x * 20) << 16 | (y * 30) << 8 | 77;
    }
  const fs::path dir = gOut / "image_file";
  fs::create_directories(dir);
  IMG_SavePNG(rgba, (dir / "alpha.png").c_str());
  IMG_SaveJPG(rgba, (dir / "photo.jpg").c_str(), 60);
  SDL_SaveBMP(rgba, (dir / "argb.bmp").c_str());
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_RGB24, 0);
  SDL_SaveBMP(rgb, (dir / "rgb.bmp").c_str());
  SDL_Surface* indexed = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 8, SDL_PIXELFORMAT_INDEX8);
  SDL_Color colours[4] = {{0, 0, 0, 255}, {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
  SDL_SetPaletteColors(indexed->format->palette, colours, 0, 4);
  for (int i = 0; i < 15; ++i) static_cast<uint8_t*>(indexed->pixels)[i / 5 * indexed->pitch + i % 5] = i % 4;
  SDL_SaveBMP(indexed, (dir / "indexed.bmp").c_str());
  IMG_SavePNG(indexed, (dir / "indexed.png").c_str());
  // The kit's loader takes the same pictures, and a TGA, which has no signature.
  fs::create_directories(gOut / "kit_image");
  for (const auto& entry : fs::directory_iterator(dir))
    fs::copy_file(entry.path(), gOut / "kit_image" / entry.path().filename(), fs::copy_options::overwrite_existing);
  SDL_Surface* tga = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_BGRA32, 0);
  std::vector<uint8_t> tgaBytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12, 0, 7, 0, 32, 0x28};
  const auto* tgaPixels = static_cast<const uint8_t*>(tga->pixels);
  for (int y = 0; y < tga->h; ++y) tgaBytes.insert(tgaBytes.end(), tgaPixels + y * tga->pitch, tgaPixels + y * tga->pitch + tga->w * 4);
  tgaBytes.push_back(3);  // the last byte picks the .tga name
  write("kit_image", "alpha.tga", tgaBytes);
  SDL_FreeSurface(tga);
  SDL_FreeSurface(indexed);
  SDL_FreeSurface(rgb);
  SDL_FreeSurface(rgba);
}

void dxgSeeds() {
#ifdef HAVE_DXPACK
  dx::DxgImage tank;
  tank.name = "tank1_up";
  tank.width = 8;
  tank.height = 4;
  tank.patternWidth = 4;
  tank.patternHeight = 4;
  tank.transparent = true;
  tank.transparentColor = 0x00FF00FF;
  // 32 pixels fill 8 x 4, two patterns of 4 x 4. Every third one is translucent: i = 3 gives
  // 0x40369D02.
  for (int i = 0; i < 32; ++i) tank.pixels.push_back((i % 3 ? 0xFF000000u : 0x40000000u) | 0x00123456u * i);
  dx::DxgImage empty;
  empty.name = "nothing";
  dx::DxgImage ground;
  ground.name = "Ground";
  ground.width = ground.height = 3;
  ground.pixels.assign(9, 0xFF336633u);
  write("dxg", "images.dxg", dx::encodeDxg({tank, empty, ground}));
  write("dxg", "none.dxg", dx::encodeDxg({}));
#endif
}

// A level: walls around a middle block, the player's tanks at the bottom, the computer's at
// the top (cells hold 160 for a wall, 128 + type for a tank), then a level number and orders.
void levelSeeds() {
  std::vector<uint8_t> level(512, 0);
  auto cell = [&](int col, int row, int16_t value) {
    // Cells go column by column, 16 to a column, two bytes each with the low one first: cell(3, 3)
    // starts at byte 68, and cell(16, 16) fills the last two, 510 and 511.
    size_t i = static_cast<size_t>((col - 1) * 16 + (row - 1)) * 2;
    level[i] = static_cast<uint8_t>(value & 0xFF);
    level[i + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
  };
  for (int c = 6; c <= 11; ++c) cell(c, 8, 160);
  cell(3, 3, 128 + 9);
  cell(12, 14, 128 + 1);
  cell(1, 1, 144 + 2);
  cell(16, 16, -1);
  std::vector<uint8_t> withOrders = level;
  // The fuzz target reads 0 as level 1, 3 as the random seed and the remaining ten as orders.
  for (uint8_t b : {0, 3, 0, 8, 2, 8, 6, 1, 8, 4, 5, 7}) withOrders.push_back(b);
  write("tanks_level", "walls.lvl", withOrders);
  std::vector<uint8_t> open(512, 0);
  for (uint8_t b : {16, 9, 8, 8, 0, 0, 1, 8}) open.push_back(b);
  write("tanks_level", "open.lvl", open);
}

// Small PCM WAV files: 8-bit mono and 16-bit stereo, with a chunk the walkers must step over.
std::vector<uint8_t> wave(int channels, int bits, int frames, bool extraChunk) {
  std::vector<uint8_t> out;
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto put16 = [&](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  const uint32_t blockAlign = channels * bits / 8, dataBytes = frames * blockAlign;
  tag("RIFF");
  put32(4 + 24 + (extraChunk ? 8 + 3 + 1 : 0) + 8 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  put32(16);
  put16(1);
  put16(static_cast<uint16_t>(channels));
  put32(22050);
  put32(22050 * blockAlign);
  put16(static_cast<uint16_t>(blockAlign));
  put16(static_cast<uint16_t>(bits));
  if (extraChunk) {
    tag("LIST");
    put32(3);
    out.insert(out.end(), {'a', 'b', 'c', 0});  // padded to an even size
  }
  tag("data");
  put32(dataBytes);
  for (uint32_t i = 0; i < dataBytes; ++i) out.push_back(static_cast<uint8_t>(i * 37));
  return out;
}

// A small AIFF file: 16-bit stereo at 22050 Hz (its rate an 80-bit float, exponent 14).
std::vector<uint8_t> aiff() {
  std::vector<uint8_t> out;
  auto put = [&](uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  const uint32_t frames = 64, bytes = frames * 4;
  out.insert(out.end(), {'F', 'O', 'R', 'M'});
  put(4 + 26 + 16 + bytes, 4);
  out.insert(out.end(), {'A', 'I', 'F', 'F', 'C', 'O', 'M', 'M'});
  put(18, 4);
  put(2, 2);
  put(frames, 4);
  put(16, 2);
  put(16383 + 14, 2);
  put(0xAC440000u, 4);
  put(0, 4);
  out.insert(out.end(), {'S', 'S', 'N', 'D'});
  put(8 + bytes, 4);
  put(0, 4);
  put(0, 4);
  for (uint32_t i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(i * 11));
  return out;
}

void soundSeeds() {
  for (const char* target : {"sound_kit", "sound_bass", "sound_mci", "sound_omega", "sound_exgine", "tanks_wave"}) {
    write(target, "mono8.wav", wave(1, 8, 200, false));
    write(target, "stereo16.wav", wave(2, 16, 100, true));
    write(target, "stereo16.aiff", aiff());
  }
}

// A defense level: width, height, difficulty, one byte a cell (its colour), then Config.ini.
void defenseSeeds() {
  const char* rows[] = {"##########", "#A..C...g#", "#..R..#..#", "#.g..S..P#", "#...R....#", "##########"};
  // Indices into the target's palette: 0 ground, 1 wall, 2 AI, 3 Command Center, 4 robot,
  // 5 alga, 6 spawn point, 7 patrol point.
  const std::string kinds = ".#ACRgSP";
  std::vector<uint8_t> level = {10, 6, 1};
  for (const char* row : rows)
    for (const char* c = row; *c; ++c) level.push_back(static_cast<uint8_t>(kinds.find(*c)));
  const std::string config = "[Main]\r\nenemies=3\r\ntime=20\r\ndemo=0\r\n";
  level.insert(level.end(), config.begin(), config.end());
  write("defense_level", "small.bin", level);
}

// Console typing: the first byte sets the scroll-back, bytes below 32 are editing keys (0 is
// Enter, 7 Up, 8 Down, 3 Left...), 127 a wheel step of the next byte, the rest characters.
void consoleSeeds() {
  static const char typed[] = "\x05/setlvl 2\0\x07\x07\0/setpoint 100 200\0/lvlup\0\x08\x08\x0a\x09\x7f\x03/help\0/nothing here\0";
  write("omega_console", "commands.txt", std::vector<uint8_t>(typed, typed + sizeof typed - 1));
}

void randomSeeds() {
  // The fixed seed gives the same bytes on every run. Both targets draw from this one generator,
  // so a size added in front changes the random seeds after it.
  std::mt19937 rng(20261218);
  for (size_t n : {16, 64, 300, 1500}) {
    write("fast_row", "random" + std::to_string(n), randomBytes(rng, n));
    write("drawing", "random" + std::to_string(n), randomBytes(rng, n));
  }
  // Byte 0 is an index into the target's code page table; byte 1 is the replacement character and
  // also the first byte of the text.
  write("codepage", "cyrillic", {0, '?', 0xCF, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2, ' ', 0xEC, 0xE8, 0xF0});
  write("codepage", "utf8", {4, '?', 0xD0, 0x9F, 0xD1, 0x80, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80, 0xC0, 0x80});
  write("codepage", "western", {1, '#', 'c', 'a', 'f', 0xE9, 0x80, 0x81, 0x9F});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
    return 2;
  }
  gOut = argv[1];
  imageSeeds();
  dxgSeeds();
  levelSeeds();
  soundSeeds();
  defenseSeeds();
  consoleSeeds();
  randomSeeds();
  return 0;
}
