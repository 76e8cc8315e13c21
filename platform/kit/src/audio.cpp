/*
 * Plays sounds and music through SDL_mixer, and lets a program run unchanged when no device opens.
 * While open_ is false, loading just checks that there is data, and playing does nothing. With a
 * device, a sound's header is checked before the decoders get it. The volumes are stored here as
 * well as in the mixer, so they can be set before open() and take effect later.
 */
#include <kit/audio.h>

#include <kit/paths.h>
#include <kit/sound_header.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

namespace kit {
namespace {

int clampVolume(int v) { return std::clamp(v, 0, MIX_MAX_VOLUME); }

bool readable(const std::filesystem::path& path) { return static_cast<bool>(std::ifstream(path, std::ios::binary)); }

// alsa-lib prints its own lines on stderr when a machine has no sound card; the game then
// simply runs silent, so they are only noise. SDL loads the library at run time, and so do we.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Runs once per process. The library handle is never closed, so the handler stays installed in a
// loaded library.
void quietAlsa() {
  static bool done = false;
  if (done) return;
  done = true;
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
    set(ignoreAlsaError);
}

// Whether the sound's header may be handed to the decoders; says why not on stderr.
bool acceptable(SDL_RWops* rw, const std::string& what) {
  if (!rw) return true; // the loader reports what it cannot open
  const std::optional<std::string> fault = soundHeaderFault(rw);
  if (fault) std::fprintf(stderr, "%s: %s\n", what.c_str(), fault->c_str());
  return !fault;
}

bool acceptableFile(const std::filesystem::path& path) {
  // A MIDI name is refused before the file is opened.
  if (midiFileName(path)) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), kMidiRefused);
    return false;
  }
  std::unique_ptr<SDL_RWops, int (*)(SDL_RWops*)> rw(SDL_RWFromFile(path.c_str(), "rb"), SDL_RWclose);
  return acceptable(rw.get(), path.string());
}

// The dummy driver makes open() return false, so loads under it skip decoding and take the same
// silent path as a machine without sound.
bool dummyDriver() {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  return driver && std::strcmp(driver, "dummy") == 0;
}

} // namespace

Audio::~Audio() { close(); }

bool Audio::open(int channels) {
  close();
  if (dummyDriver()) return false;
  // Must come before SDL's audio starts, as looking for a device is what makes alsa-lib print.
  quietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MOD | MIX_INIT_MP3 | MIX_INIT_FLAC);
  // A buffer of 1024 sample frames at 44100 Hz adds about 23 ms before a sound is heard; a smaller
  // one reacts faster but runs dry more easily.
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    // Undoes the two steps above in reverse, leaving open_ false so close() does not undo them
    // again.
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  open_ = true;
  channels_ = Mix_AllocateChannels(std::max(channels, 1));
  Mix_VolumeMusic(musicVolume_);
  return true;
}

// Playback stops before the device closes, and the subsystem goes last. The check on open_ lets
// the destructor follow an explicit close().
void Audio::close() {
  if (!open_) return;
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
  channels_ = 0;
}

Sound Audio::loadSound(const std::filesystem::path& path) {
  Sound sound;
  std::filesystem::path found = findFile(path);
  if (!open_) {
    // The sound is valid but has no chunk, so the program sees a successful load and play()
    // returns -1.
    sound.valid_ = readable(found);
    return sound;
  }
  if (!acceptableFile(found)) return sound;
  sound.chunk_.reset(Mix_LoadWAV(found.c_str()), Mix_FreeChunk);
  sound.valid_ = sound.chunk_ != nullptr;
  return sound;
}

Sound Audio::loadSoundFromMemory(const void* data, size_t size) {
  Sound sound;
  if (!open_) {
    sound.valid_ = data && size > 0;
    return sound;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!rw) return sound;
  if (!acceptable(rw, "sound in memory")) {
    SDL_RWclose(rw);
    return sound;
  }
  // The 1 passes ownership of rw to the loader, which closes it even on failure. The samples are
  // decoded here, so data need not outlive the call.
  sound.chunk_.reset(Mix_LoadWAV_RW(rw, 1), Mix_FreeChunk);
  sound.valid_ = sound.chunk_ != nullptr;
  return sound;
}

Music Audio::loadMusic(const std::filesystem::path& path) {
  Music music;
  std::filesystem::path found = findFile(path);
  if (!open_) {
    music.valid_ = readable(found);
    return music;
  }
  if (!acceptableFile(found)) return music;
  music.music_.reset(Mix_LoadMUS(found.c_str()), Mix_FreeMusic);
  music.valid_ = music.music_ != nullptr;
  return music;
}

Music Audio::loadMusicFromMemory(const void* data, size_t size) {
  Music music;
  if (!open_) {
    music.valid_ = data && size > 0;
    return music;
  }
  // The memory is not copied and music is decoded as it plays, so data must stay valid for as long
  // as the Music is used.
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!rw) return music;
  if (!acceptable(rw, "music in memory")) {
    SDL_RWclose(rw);
    return music;
  }
  music.music_.reset(Mix_LoadMUS_RW(rw, 1), Mix_FreeMusic);
  music.valid_ = music.music_ != nullptr;
  return music;
}

// Returns the channel, for stop() and the other channel calls, or -1 when nothing was started.
// loops counts repeats after the first play: 0 plays once, -1 for ever.
int Audio::play(const Sound& sound, int volume, int loops) {
  if (!open_ || !sound.chunk()) return -1;
  int channel = Mix_PlayChannel(-1, sound.chunk(), loops);
  if (channel < 0) {
    // Every channel busy: the one that started first makes room.
    int oldest = Mix_GroupOldest(-1);
    if (oldest < 0) return -1;
    Mix_HaltChannel(oldest);
    channel = Mix_PlayChannel(oldest, sound.chunk(), loops);
    if (channel < 0) return -1;
  }
  // The sound's own volume is scaled by the overall one: 64 under a soundVolume_ of 64 gives 64 *
  // 64 / 128 = 32. Multiplying first keeps the integer division from rounding to 0.
  Mix_Volume(channel, clampVolume(volume) * soundVolume_ / MIX_MAX_VOLUME);
  // Full volume on both sides is SDL_mixer's setting for no panning, so the sound starts centred.
  Mix_SetPanning(channel, 255, 255);
  return channel;
}

void Audio::stop(int channel) {
  // The range check matters for -1, which play() returns on failure and which SDL_mixer would take
  // as every channel.
  if (open_ && channel >= 0 && channel < channels_) Mix_HaltChannel(channel);
}

void Audio::stopAll() {
  if (open_) Mix_HaltChannel(-1);
}

bool Audio::playing(int channel) const {
  return open_ && channel >= 0 && channel < channels_ && Mix_Playing(channel) != 0;
}

int Audio::playingCount() const { return open_ ? Mix_Playing(-1) : 0; }

void Audio::setChannelVolume(int channel, int volume) {
  if (open_ && channel >= 0 && channel < channels_)
    Mix_Volume(channel, clampVolume(volume) * soundVolume_ / MIX_MAX_VOLUME);
}

void Audio::setPanning(int channel, int pan) {
  if (!open_ || channel < 0 || channel >= channels_) return;
  // The clamp keeps both results within 0 to 254, so they fit a Uint8. A pan of 127 gives left 0
  // and right 254; -64 gives left 254 and right 126.
  pan = std::clamp(pan, -127, 127);
  auto left = static_cast<Uint8>(pan > 0 ? 254 - 2 * pan : 254);
  auto right = static_cast<Uint8>(pan < 0 ? 254 + 2 * pan : 254);
  Mix_SetPanning(channel, left, right);
}

void Audio::playMusic(const Music& music, int loops) {
  if (!open_ || !music.music()) return;
  // For music SDL_mixer counts plays, not repeats, so 0 and 1 both play it once here.
  Mix_PlayMusic(music.music(), loops == 0 ? 1 : loops);
  Mix_VolumeMusic(musicVolume_);
}

void Audio::stopMusic() {
  if (open_) Mix_HaltMusic();
}

void Audio::pauseMusic(bool paused) {
  if (!open_) return;
  if (paused) Mix_PauseMusic();
  else Mix_ResumeMusic();
}

// Paused music still counts as playing for Mix_PlayingMusic(), hence the second question.
bool Audio::musicPlaying() const { return open_ && Mix_PlayingMusic() && !Mix_PausedMusic(); }

void Audio::setMusicVolume(int volume) {
  musicVolume_ = clampVolume(volume);
  if (open_) Mix_VolumeMusic(musicVolume_);
}

// Channels already playing keep their volume; the new value is used by the next play() or
// setChannelVolume().
void Audio::setSoundVolume(int volume) { soundVolume_ = clampVolume(volume); }

} // namespace kit
