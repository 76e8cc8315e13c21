#pragma once
// Sound over SDL2_mixer: samples that may play several times at once, looping music,
// volumes. When there is no audio device (opening fails, or SDL_AUDIODRIVER=dummy, which
// plays to nowhere) the audio is a null device: everything succeeds silently and the game
// runs on without sound or error.
//
// Volumes are 0..128 (MIX_MAX_VOLUME). Sounds: WAV, OGG, MP3, FLAC...; music also XM, MOD,
// IT, S3M, not MIDI. Paths are found case-insensitively. Damaged wave files are refused before
// they are decoded (kit/sound_header.h).

#include <filesystem>
#include <memory>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace kit {

class Sound {
 public:
  Sound() = default;
  // A sound that exists; on a null device it is valid but holds no samples.
  bool valid() const { return valid_; }
  explicit operator bool() const { return valid_; }
  Mix_Chunk* chunk() const { return chunk_.get(); }

 private:
  friend class Audio;
  std::shared_ptr<Mix_Chunk> chunk_;
  bool valid_ = false;
};

class Music {
 public:
  Music() = default;
  bool valid() const { return valid_; }
  explicit operator bool() const { return valid_; }
  Mix_Music* music() const { return music_.get(); }

 private:
  friend class Audio;
  std::shared_ptr<Mix_Music> music_;
  bool valid_ = false;
};

class Audio {
 public:
  Audio() = default;
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Opens the device; false when there is none and the null device is used instead.
  bool open(int channels = 32);
  void close();
  bool silent() const { return !open_; }

  Sound loadSound(const std::filesystem::path& path);
  Sound loadSoundFromMemory(const void* data, size_t size);
  Music loadMusic(const std::filesystem::path& path);
  // The bytes must stay alive while the music plays (an embedded module).
  Music loadMusicFromMemory(const void* data, size_t size);

  // Plays on a free channel (the oldest one if all are busy); loops -1 repeats for ever.
  // Returns the channel, or -1 (null device, invalid sound).
  int play(const Sound& sound, int volume = 128, int loops = 0);
  void stop(int channel);
  void stopAll();
  bool playing(int channel) const;
  int playingCount() const;
  void setChannelVolume(int channel, int volume);
  // Left/right balance of a channel: -127 (left) .. 0 .. 127 (right).
  void setPanning(int channel, int pan);

  // loops: how many times it plays; -1 for ever.
  void playMusic(const Music& music, int loops = -1);
  void stopMusic();
  void pauseMusic(bool paused);
  bool musicPlaying() const;
  void setMusicVolume(int volume);
  int musicVolume() const { return musicVolume_; }
  // Scales every sound channel (not the music).
  void setSoundVolume(int volume);
  int soundVolume() const { return soundVolume_; }

 private:
  bool open_ = false;
  int channels_ = 0;
  int musicVolume_ = 128;
  int soundVolume_ = 128;
};

} // namespace kit
