// Test helpers: a scratch folder and a WAV tone written into it.
#ifndef MCI_TESTS_WAV_FILE_H
#define MCI_TESTS_WAV_FILE_H

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace mci::test {

// A fresh folder under the system's temp folder, removed again at the end of the scope.
class ScratchDir {
 public:
  ScratchDir() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() / ("mci-test-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Writes a 16-bit mono PCM tone of the given length.
inline void writeToneWav(const std::string& path, uint32_t ms, double hz = 440.0, int rate = 22050) {
  uint32_t frames = static_cast<uint32_t>(uint64_t(ms) * rate / 1000);
  std::vector<int16_t> samples(frames);
  for (uint32_t i = 0; i < frames; ++i) {
    samples[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * hz * i / rate));
  }
  auto u32 = [](std::ofstream& out, uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](std::ofstream& out, uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  std::ofstream out(path, std::ios::binary);
  uint32_t dataBytes = frames * 2;
  out.write("RIFF", 4);
  u32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(out, 16);
  u16(out, 1);  // PCM
  u16(out, 1);  // mono
  u32(out, static_cast<uint32_t>(rate));
  u32(out, static_cast<uint32_t>(rate) * 2);
  u16(out, 2);
  u16(out, 16);
  out.write("data", 4);
  u32(out, dataBytes);
  out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
}

// The same tone as MP3 (mono, 22050 Hz), through libmp3lame.
void writeToneMp3(const std::string& path, uint32_t ms);

inline void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace mci::test

#endif
