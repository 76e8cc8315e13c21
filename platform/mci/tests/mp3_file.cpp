/*
 * Synthesises a 440 Hz mono sine wave at 22050 Hz, encodes it with LAME at 64 kbit/s in one call
 * and writes the bytes to disk.
 */
#include <lame/lame.h>

#include "wav_file.h"

namespace mci::test {

void writeToneMp3(const std::string& path, uint32_t ms) {
  const int rate = 22050;
  std::vector<short> samples(size_t(uint64_t(ms) * rate / 1000));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = short(8000 * std::sin(2 * M_PI * 440.0 * double(i) / rate));
  lame_global_flags* lame = lame_init();
  lame_set_num_channels(lame, 1);
  lame_set_in_samplerate(lame, rate);
  lame_set_mode(lame, MONO);
  lame_set_brate(lame, 64);
  lame_init_params(lame);
  // Five bytes per four samples plus 14400 spare: 1000 ms is 22050 samples, so 41962 bytes.
  std::vector<unsigned char> mp3(samples.size() * 5 / 4 + 7200 * 2);
  int size = lame_encode_buffer(lame, samples.data(), nullptr, int(samples.size()), mp3.data(), int(mp3.size()));
  // The flush appends what the encoder still holds.
  size += lame_encode_flush(lame, mp3.data() + size, int(mp3.size()) - size);
  lame_close(lame);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(mp3.data()), size);
}

} // namespace mci::test
