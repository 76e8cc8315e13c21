// The SDL2_mixer back end: one mixer channel per open copy, clips shared between copies of
// the same file.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <kit/sound_header.h>

#include "audio_output.h"

namespace mci {

namespace {

// Decodes whole sound files into memory in the device's sample format and plays them on
// independent voices. load gives out a shared clip, openVoice a number that is both an index into
// voices_ and a mixer channel, and play joins the two through a chunk view starting at the wanted
// offset. start must succeed first, since it sets the frame size and rate that load and play
// calculate with. Clips own the samples; voices and callers keep them alive, while the cache only
// watches them.
constexpr int kFrequency = 44100;
constexpr int kChunkFrames = 1024;

class MixerClip : public Clip {
 public:
  MixerClip(Mix_Chunk* chunk, uint32_t lengthMs) : chunk_(chunk), lengthMs_(lengthMs) {}
  ~MixerClip() override { Mix_FreeChunk(chunk_); }
  uint32_t lengthMs() const override { return lengthMs_; }
  const Mix_Chunk& chunk() const { return *chunk_; }

 private:
  Mix_Chunk* chunk_;
  uint32_t lengthMs_;
};

// The waveaudio device reads RIFF WAVE files only; mpegvideo takes whatever the mixer decodes.
bool isRiffWave(const std::string& path) {
  char header[12] = {};
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  size_t got = std::fread(header, 1, sizeof header, file);
  std::fclose(file);
  // Bytes 4 to 7 hold the RIFF size and are not compared; a file shorter than 12 bytes fails on
  // the count.
  return got == sizeof header && std::memcmp(header, "RIFF", 4) == 0 && std::memcmp(header + 8, "WAVE", 4) == 0;
}

// Whether the file's header may be handed to the decoders (kit/sound_header.h); says why not
// on stderr.
bool decodable(const std::string& path) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) return true; // the loader reports it
  const std::optional<std::string> fault = kit::soundHeaderFault(rw);
  SDL_RWclose(rw);
  if (fault) std::fprintf(stderr, "%s: %s\n", path.c_str(), fault->c_str());
  return !fault;
}

class MixerOutput : public AudioOutput {
 public:
  bool start() override {
    if (openDevice()) return true;
    // No sound card: play into SDL's dummy driver, so everything works silently.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    bool opened = openDevice();
    // The override must not outlast this attempt, or the next start would not try the real driver
    // first.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    return opened;
  }

  void stop() override {
    voices_.clear();
    freeVoices_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  std::shared_ptr<Clip> load(const std::string& path, const std::string& type) override {
    // Tested before the cache, which both device types share: an MP3 cached through mpegvideo must
    // still be refused as waveaudio.
    if (type == "waveaudio" && !isRiffWave(path)) return nullptr;
    std::erase_if(cache_, [](const auto& entry) { return entry.second.expired(); });
    std::string key = cacheKey(path);
    // A miss leaves an empty entry under the key; if the load then fails, the entry counts as
    // expired and the next load removes it.
    if (auto cached = cache_[key].lock()) return cached;
    if (!decodable(path)) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) return nullptr;
    uint64_t frames = chunk->alen / frameBytes_;
    // The chunk is already in the device's format: 529200 bytes at 4 bytes a frame are 132300
    // frames, or 3000 ms at 44100 Hz.
    auto clip = std::make_shared<MixerClip>(chunk, static_cast<uint32_t>(frames * 1000 / frequency_));
    cache_[key] = clip;
    return clip;
  }

  int openVoice() override {
    if (!freeVoices_.empty()) {
      int voice = freeVoices_.back();
      freeVoices_.pop_back();
      return voice;
    }
    int voice = static_cast<int>(voices_.size());
    voices_.emplace_back();
    // An argument of -1 only asks for the count. With 8 channels the ninth voice raises it to 18,
    // so growth is rare.
    if (Mix_AllocateChannels(-1) < static_cast<int>(voices_.size())) {
      Mix_AllocateChannels(static_cast<int>(voices_.size()) * 2);
    }
    return voice;
  }

  void closeVoice(int voice) override {
    halt(voice);
    voices_[voice] = Voice{};
    freeVoices_.push_back(voice);
  }

  void play(int voice, std::shared_ptr<Clip> clip, uint32_t fromMs, bool repeat) override {
    // Halting first guarantees the mixer thread no longer reads the voice's chunk view.
    Mix_HaltChannel(voice);
    Voice& v = voices_[voice];
    v.clip = std::static_pointer_cast<MixerClip>(clip);
    const Mix_Chunk& whole = v.clip->chunk();
    // Dividing down to whole frames before multiplying by the frame size keeps left and right in
    // step: 1000 ms gives 176400 bytes. A start past the end is cut to the clip's length, leaving
    // an empty view and a silent channel.
    uint64_t offset = std::min<uint64_t>(uint64_t(fromMs) * frequency_ / 1000 * frameBytes_, whole.alen);
    v.view = whole;
    v.view.allocated = 0;
    v.view.abuf = whole.abuf + offset;
    v.view.alen = static_cast<Uint32>(whole.alen - offset);
    Mix_PlayChannel(voice, &v.view, repeat ? -1 : 0);
  }

  void halt(int voice) override { Mix_HaltChannel(voice); }
  void pause(int voice) override { Mix_Pause(voice); }
  void resume(int voice) override { Mix_Resume(voice); }

  VoiceState state(int voice) override {
    // The mixer counts a paused channel as playing, so this test only sorts out the stopped ones.
    if (!Mix_Playing(voice)) return VoiceState::stopped;
    return Mix_Paused(voice) ? VoiceState::paused : VoiceState::playing;
  }

 private:
  struct Voice {
    std::shared_ptr<MixerClip> clip;  // keeps the samples alive while the view plays
    Mix_Chunk view{};
  };

  bool openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kChunkFrames) != 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // The device may differ from what was requested, so the real values are used; 16-bit stereo
    // gives 4 bytes.
    frameBytes_ = std::max(1u, static_cast<uint32_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels));
    frequency_ = frequency > 0 ? static_cast<uint32_t>(frequency) : kFrequency;
    return true;
  }

  static std::string cacheKey(const std::string& path) {
    std::error_code error;
    // With an error code these calls do not throw. Size and time in the key make a changed file
    // decode afresh.
    auto size = std::filesystem::file_size(path, error);
    auto time = std::filesystem::last_write_time(path, error).time_since_epoch().count();
    return path + '\n' + std::to_string(size) + '\n' + std::to_string(time);
  }

  std::deque<Voice> voices_;  // stable addresses: the mixer holds pointers to the views
  std::vector<int> freeVoices_;
  std::map<std::string, std::weak_ptr<MixerClip>> cache_;
  uint32_t frameBytes_ = 4;
  uint32_t frequency_ = kFrequency;
};

}  // namespace

AudioOutput& mixerOutput() {
  static MixerOutput output;
  return output;
}

}  // namespace mci
