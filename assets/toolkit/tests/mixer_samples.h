#pragma once
// Generated sound files decoded as a game hears them: SDL_mixer's WAV, OGG and MP3 decoders
// into mono 44.1 kHz samples, for the data tests of every game.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace assets_test {

class MixerSamples : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
  }
  void TearDown() override {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  // The file's samples in -1..1; a file that does not decode is a failure and gives none.
  static std::vector<float> decode(const std::filesystem::path& file) {
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
      ADD_FAILURE() << file << ": " << Mix_GetError();
      return {};
    }
    std::vector<float> out(chunk->alen / 2);
    const auto* pcm = reinterpret_cast<const int16_t*>(chunk->abuf);
    for (size_t i = 0; i < out.size(); ++i) out[i] = pcm[i] / 32768.0f;
    Mix_FreeChunk(chunk);
    return out;
  }
};

// The root mean square of samples [from, to).
inline double rms(const std::vector<float>& v, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, v.size());
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(v[i]) * v[i];
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

} // namespace assets_test
