#include "bass/bass.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <kit/paths.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

thread_local int t_error = BASS_OK;

BOOL fail(int code) {
  t_error = code;
  return BASS_FALSE;
}

template <class T>
T failWith(int code, T value) {
  t_error = code;
  return value;
}

BOOL ok() {
  t_error = BASS_OK;
  return BASS_TRUE;
}

int toMixVolume(int volume) { return std::clamp(volume, 0, 100) * MIX_MAX_VOLUME / 100; }

struct Playback {
  HCHANNEL handle = 0;
  int mixChannel = -1;
  uint64_t started = 0;  // play order: lower played longer
  int volume = 100;
  int pan = 0;
  bool paused = false;
};

struct Sample {
  Mix_Chunk* chunk = nullptr;
  DWORD flags = 0;
  std::vector<Playback> slots;
};

struct Music {
  Mix_Music* music = nullptr;
  std::vector<uint8_t> bytes;  // a module loaded from memory is read while it plays
  DWORD flags = 0;
  int volume = 100;
  bool paused = false;
};

struct ChannelRef {
  HSAMPLE sample;
  size_t slot;
};

class Output {
 public:
  std::mutex lock;

  BOOL init(int device, DWORD freq) {
    if (initialized_) return fail(BASS_ERROR_ALREADY);
    if (device < -1) return fail(BASS_ERROR_DEVICE);
    if (device == 0) {
      initialized_ = true;
      noSound_ = true;
      return ok();
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(BASS_ERROR_DRIVER);
    const int rate = freq >= 8000 && freq <= 192000 ? static_cast<int>(freq) : 44100;
    if (Mix_OpenAudio(rate, AUDIO_S16SYS, 2, 1024) != 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return fail(BASS_ERROR_DEVICE);
    }
    Mix_Init(MIX_INIT_MOD | MIX_INIT_OGG);
    mixChannels_ = Mix_AllocateChannels(256);
    owners_.assign(static_cast<size_t>(mixChannels_), 0);
    initialized_ = true;
    noSound_ = false;
    return ok();
  }

  BOOL free() {
    if (!initialized_) return fail(BASS_ERROR_INIT);
    if (!noSound_) {
      Mix_HaltChannel(-1);
      Mix_HaltMusic();
      for (auto& [h, s] : samples_) Mix_FreeChunk(s.chunk);
      for (auto& [h, m] : musics_) Mix_FreeMusic(m.music);
      Mix_CloseAudio();
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    samples_.clear();
    musics_.clear();
    channels_.clear();
    owners_.clear();
    currentMusic_ = 0;
    initialized_ = false;
    return ok();
  }

  bool ready(bool needSound = true) {
    if (!initialized_) return failWith(BASS_ERROR_INIT, false);
    if (needSound && noSound_) return failWith(BASS_ERROR_DEVICE, false);
    return true;
  }

  HSAMPLE loadSample(SDL_RWops* rw, DWORD max, DWORD flags) {
    if (max < 1 || max > 65535) {
      SDL_RWclose(rw);
      return failWith<HSAMPLE>(BASS_ERROR_ILLPARAM, 0);
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
    if (!chunk) return failWith<HSAMPLE>(BASS_ERROR_FILEFORM, 0);
    const HSAMPLE h = newHandle();
    Sample& s = samples_[h];
    s.chunk = chunk;
    s.flags = flags;
    s.slots.resize(max);
    ok();
    return h;
  }

  BOOL freeSample(HSAMPLE h) {
    auto it = samples_.find(h);
    if (it == samples_.end()) return fail(BASS_ERROR_HANDLE);
    for (Playback& p : it->second.slots) dropPlayback(p);
    Mix_FreeChunk(it->second.chunk);
    samples_.erase(it);
    return ok();
  }

  HCHANNEL getChannel(HSAMPLE h) {
    auto it = samples_.find(h);
    if (it == samples_.end()) return failWith<HCHANNEL>(BASS_ERROR_HANDLE, 0);
    Sample& s = it->second;
    Playback* slot = nullptr;
    // A slot never used, else the one stopped longest, else a take-over as the flags allow.
    for (Playback& p : s.slots)
      if (p.handle == 0) {
        slot = &p;
        break;
      }
    if (!slot)
      for (Playback& p : s.slots)
        if (!playing(p) && !p.paused && (!slot || p.started < slot->started)) slot = &p;
    if (!slot && (s.flags & BASS_SAMPLE_OVER_POS)) {
      for (Playback& p : s.slots)
        if (!slot || p.started < slot->started) slot = &p;
    } else if (!slot && (s.flags & BASS_SAMPLE_OVER_VOL)) {
      for (Playback& p : s.slots)
        if (!slot || p.volume < slot->volume) slot = &p;
    }
    if (!slot) return failWith<HCHANNEL>(BASS_ERROR_NOCHAN, 0);
    dropPlayback(*slot);
    const HCHANNEL c = newHandle();
    *slot = Playback{};
    slot->handle = c;
    channels_[c] = {h, static_cast<size_t>(slot - s.slots.data())};
    ok();
    return c;
  }

  BOOL stopSample(HSAMPLE h) {
    auto it = samples_.find(h);
    if (it == samples_.end()) return fail(BASS_ERROR_HANDLE);
    for (Playback& p : it->second.slots) halt(p);
    return ok();
  }

  HMUSIC loadMusic(std::vector<uint8_t> bytes, const char* path, DWORD flags) {
    Music m;
    m.flags = flags;
    if (path) {
      m.music = Mix_LoadMUS(path);
    } else {
      m.bytes = std::move(bytes);
      m.music = Mix_LoadMUS_RW(SDL_RWFromConstMem(m.bytes.data(), static_cast<int>(m.bytes.size())), 1);
    }
    if (!m.music) return failWith<HMUSIC>(BASS_ERROR_FILEFORM, 0);
    const HMUSIC h = newHandle();
    musics_[h] = std::move(m);
    ok();
    return h;
  }

  BOOL freeMusic(HMUSIC h) {
    auto it = musics_.find(h);
    if (it == musics_.end()) return fail(BASS_ERROR_HANDLE);
    if (currentMusic_ == h) {
      Mix_HaltMusic();
      currentMusic_ = 0;
    }
    Mix_FreeMusic(it->second.music);
    musics_.erase(it);
    return ok();
  }

  Music* music(HMUSIC h) {
    reapMusic();
    auto it = musics_.find(h);
    return it == musics_.end() ? nullptr : &it->second;
  }

  Playback* playback(HCHANNEL h) {
    auto it = channels_.find(h);
    if (it == channels_.end()) return nullptr;
    auto s = samples_.find(it->second.sample);
    if (s == samples_.end()) return nullptr;
    Playback& p = s->second.slots[it->second.slot];
    return p.handle == h ? &p : nullptr;
  }

  BOOL play(DWORD h, bool restart) {
    if (Playback* p = playback(h)) {
      const Sample& s = samples_[channels_[h].sample];
      if (p->paused && !restart && owned(*p)) {
        Mix_Resume(p->mixChannel);
        p->paused = false;
        return ok();
      }
      if (playing(*p) && !restart) return ok();
      halt(*p);
      int ch = Mix_PlayChannel(-1, s.chunk, (s.flags & BASS_SAMPLE_LOOP) ? -1 : 0);
      if (ch < 0) {
        // Every mixer channel is busy: make room and try once more.
        mixChannels_ = Mix_AllocateChannels(mixChannels_ * 2);
        owners_.resize(static_cast<size_t>(mixChannels_), 0);
        ch = Mix_PlayChannel(-1, s.chunk, (s.flags & BASS_SAMPLE_LOOP) ? -1 : 0);
      }
      if (ch < 0) return fail(BASS_ERROR_NOCHAN);
      if (static_cast<size_t>(ch) >= owners_.size()) owners_.resize(static_cast<size_t>(ch) + 1, 0);
      owners_[static_cast<size_t>(ch)] = h;
      p->mixChannel = ch;
      p->started = ++playSequence_;
      p->paused = false;
      applyChannel(*p);
      return ok();
    }
    if (Music* m = music(h)) {
      if (currentMusic_ == h && m->paused && !restart) {
        Mix_ResumeMusic();
        m->paused = false;
        return ok();
      }
      if (currentMusic_ == h && Mix_PlayingMusic() && !restart) return ok();
      if (currentMusic_ && currentMusic_ != h) stopMusic(currentMusic_);
      Mix_VolumeMusic(toMixVolume(m->volume));
      if (Mix_PlayMusic(m->music, (m->flags & BASS_MUSIC_LOOP) ? -1 : 1) != 0) return fail(BASS_ERROR_UNKNOWN);
      currentMusic_ = h;
      m->paused = false;
      return ok();
    }
    return fail(BASS_ERROR_HANDLE);
  }

  BOOL stop(DWORD h) {
    if (Playback* p = playback(h)) {
      halt(*p);
      return ok();
    }
    if (music(h)) {
      stopMusic(h);
      return ok();
    }
    return fail(BASS_ERROR_HANDLE);
  }

  BOOL pause(DWORD h) {
    if (Playback* p = playback(h)) {
      if (!playing(*p)) return fail(BASS_ERROR_ILLPARAM);
      Mix_Pause(p->mixChannel);
      p->paused = true;
      return ok();
    }
    if (Music* m = music(h)) {
      if (currentMusic_ != h || !Mix_PlayingMusic()) return fail(BASS_ERROR_ILLPARAM);
      Mix_PauseMusic();
      m->paused = true;
      return ok();
    }
    return fail(BASS_ERROR_HANDLE);
  }

  DWORD active(DWORD h) {
    if (Playback* p = playback(h)) {
      ok();
      if (p->paused && owned(*p)) return BASS_ACTIVE_PAUSED;
      return playing(*p) ? BASS_ACTIVE_PLAYING : BASS_ACTIVE_STOPPED;
    }
    if (Music* m = music(h)) {
      ok();
      if (currentMusic_ != h) return BASS_ACTIVE_STOPPED;
      if (m->paused) return BASS_ACTIVE_PAUSED;
      return Mix_PlayingMusic() ? BASS_ACTIVE_PLAYING : BASS_ACTIVE_STOPPED;
    }
    return failWith<DWORD>(BASS_ERROR_HANDLE, BASS_ACTIVE_STOPPED);
  }

  BOOL setAttributes(DWORD h, int volume, int pan) {
    if (volume < -1 || volume > 100 || pan < -101 || pan > 100) return fail(BASS_ERROR_ILLPARAM);
    if (Playback* p = playback(h)) {
      if (volume >= 0) p->volume = volume;
      if (pan != -101) p->pan = pan;
      if (owned(*p)) applyChannel(*p);
      return ok();
    }
    if (Music* m = music(h)) {
      if (volume >= 0) setMusicVolume(h, *m, volume);
      return ok();
    }
    return fail(BASS_ERROR_HANDLE);
  }

  BOOL getAttributes(DWORD h, DWORD* freq, DWORD* volume, int* pan) {
    if (Playback* p = playback(h)) {
      if (freq) *freq = static_cast<DWORD>(samples_[channels_[h].sample].chunk ? 44100 : 0);
      if (volume) *volume = static_cast<DWORD>(p->volume);
      if (pan) *pan = p->pan;
      return ok();
    }
    if (Music* m = music(h)) {
      if (freq) *freq = 44100;
      if (volume) *volume = static_cast<DWORD>(m->volume);
      if (pan) *pan = 0;
      return ok();
    }
    return fail(BASS_ERROR_HANDLE);
  }

  void setMusicVolume(HMUSIC h, Music& m, int volume) {
    m.volume = std::clamp(volume, 0, 100);
    if (currentMusic_ == h) Mix_VolumeMusic(toMixVolume(m.volume));
  }

 private:
  DWORD newHandle() {
    do {
      ++nextHandle_;
    } while (nextHandle_ == 0 || samples_.count(nextHandle_) || musics_.count(nextHandle_) ||
             channels_.count(nextHandle_));
    return nextHandle_;
  }

  bool owned(const Playback& p) const {
    return p.mixChannel >= 0 && static_cast<size_t>(p.mixChannel) < owners_.size() &&
           owners_[static_cast<size_t>(p.mixChannel)] == p.handle;
  }

  bool playing(const Playback& p) const { return p.handle && owned(p) && Mix_Playing(p.mixChannel) && !p.paused; }

  void halt(Playback& p) {
    if (owned(p)) {
      Mix_HaltChannel(p.mixChannel);
      owners_[static_cast<size_t>(p.mixChannel)] = 0;
    }
    p.mixChannel = -1;
    p.paused = false;
  }

  void dropPlayback(Playback& p) {
    halt(p);
    if (p.handle) channels_.erase(p.handle);
    p.handle = 0;
  }

  void applyChannel(const Playback& p) {
    Mix_Volume(p.mixChannel, toMixVolume(p.volume));
    const int right = std::clamp(127 + p.pan * 128 / 100, 0, 255);
    Mix_SetPanning(p.mixChannel, static_cast<Uint8>(255 - right), static_cast<Uint8>(right));
  }

  void stopMusic(HMUSIC h) {
    auto it = musics_.find(h);
    if (it == musics_.end()) return;
    if (currentMusic_ == h) {
      Mix_HaltMusic();
      currentMusic_ = 0;
    }
    it->second.paused = false;
    if (it->second.flags & BASS_MUSIC_AUTOFREE) {
      Mix_FreeMusic(it->second.music);
      musics_.erase(it);
    }
  }

  // An autofree music that has played to its end goes now.
  void reapMusic() {
    if (!currentMusic_ || Mix_PlayingMusic()) return;
    auto it = musics_.find(currentMusic_);
    if (it != musics_.end() && !it->second.paused && (it->second.flags & BASS_MUSIC_AUTOFREE)) stopMusic(currentMusic_);
  }

  bool initialized_ = false;
  bool noSound_ = false;
  int mixChannels_ = 0;
  DWORD nextHandle_ = 0;
  uint64_t playSequence_ = 0;
  HMUSIC currentMusic_ = 0;
  std::map<HSAMPLE, Sample> samples_;
  std::map<HMUSIC, Music> musics_;
  std::map<HCHANNEL, ChannelRef> channels_;
  std::vector<HCHANNEL> owners_;  // the channel playing on each mixer channel
};

Output& output() {
  static Output instance;
  return instance;
}

// The bytes of a file or of memory, as the load calls take them; nullptr path means memory.
SDL_RWops* openSource(BOOL mem, const void* file, QWORD offset, DWORD length) {
  if (!file) return nullptr;
  if (mem) return SDL_RWFromConstMem(static_cast<const uint8_t*>(file) + offset, static_cast<int>(length));
  const std::string path = kit::findFile(static_cast<const char*>(file)).string();
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) return nullptr;
  if (offset && SDL_RWseek(rw, static_cast<Sint64>(offset), RW_SEEK_SET) < 0) {
    SDL_RWclose(rw);
    return nullptr;
  }
  return rw;
}

}  // namespace

BOOL BASS_Init(int device, DWORD freq, DWORD, void*, const void*) {
  std::lock_guard guard(output().lock);
  return output().init(device, freq);
}

BOOL BASS_Free() {
  std::lock_guard guard(output().lock);
  return output().free();
}

int BASS_ErrorGetCode() { return t_error; }

HSAMPLE BASS_SampleLoad(BOOL mem, const void* file, QWORD offset, DWORD length, DWORD max, DWORD flags) {
  std::lock_guard guard(output().lock);
  if (!output().ready()) return 0;
  if (mem && (!file || length == 0)) return failWith<HSAMPLE>(BASS_ERROR_ILLPARAM, 0);
  SDL_RWops* rw = openSource(mem, file, offset, length);
  if (!rw) return failWith<HSAMPLE>(BASS_ERROR_FILEOPEN, 0);
  return output().loadSample(rw, max, flags);
}

BOOL BASS_SampleFree(HSAMPLE handle) {
  std::lock_guard guard(output().lock);
  if (!output().ready()) return BASS_FALSE;
  return output().freeSample(handle);
}

HCHANNEL BASS_SampleGetChannel(HSAMPLE handle, BOOL) {
  std::lock_guard guard(output().lock);
  if (!output().ready()) return 0;
  return output().getChannel(handle);
}

BOOL BASS_SampleStop(HSAMPLE handle) {
  std::lock_guard guard(output().lock);
  if (!output().ready()) return BASS_FALSE;
  return output().stopSample(handle);
}

HMUSIC BASS_MusicLoad(BOOL mem, const void* file, QWORD offset, DWORD length, DWORD flags, DWORD) {
  std::lock_guard guard(output().lock);
  if (!output().ready()) return 0;
  if (!file) return failWith<HMUSIC>(BASS_ERROR_FILEOPEN, 0);
  if (mem) {
    if (length == 0) return failWith<HMUSIC>(BASS_ERROR_ILLPARAM, 0);
    const auto* begin = static_cast<const uint8_t*>(file) + offset;
    return output().loadMusic(std::vector<uint8_t>(begin, begin + length), nullptr, flags);
  }
  const std::string path = kit::findFile(static_cast<const char*>(file)).string();
  if (SDL_RWops* probe = SDL_RWFromFile(path.c_str(), "rb"))
    SDL_RWclose(probe);
  else
    return failWith<HMUSIC>(BASS_ERROR_FILEOPEN, 0);
  if (offset == 0 && length == 0) return output().loadMusic({}, path.c_str(), flags);
  // A part of a file: read just those bytes.
  SDL_RWops* rw = openSource(false, path.c_str(), offset, length);
  if (!rw) return failWith<HMUSIC>(BASS_ERROR_FILEOPEN, 0);
  const Sint64 size = SDL_RWsize(rw) - static_cast<Sint64>(offset);
  std::vector<uint8_t> bytes(static_cast<size_t>(std::max<Sint64>(0, length ? std::min<Sint64>(length, size) : size)));
  const size_t got = bytes.empty() ? 0 : SDL_RWread(rw, bytes.data(), 1, bytes.size());
  SDL_RWclose(rw);
  bytes.resize(got);
  if (bytes.empty()) return failWith<HMUSIC>(BASS_ERROR_FILEFORM, 0);
  return output().loadMusic(std::move(bytes), nullptr, flags);
}

BOOL BASS_MusicFree(HMUSIC handle) {
  std::lock_guard guard(output().lock);
  if (!output().ready()) return BASS_FALSE;
  return output().freeMusic(handle);
}

BOOL BASS_MusicSetAttribute(HMUSIC handle, DWORD attrib, DWORD value) {
  std::lock_guard guard(output().lock);
  if (!output().ready()) return BASS_FALSE;
  Music* m = output().music(handle);
  if (!m) return fail(BASS_ERROR_HANDLE);
  if (attrib != BASS_MUSIC_ATTRIB_VOL) return fail(BASS_ERROR_ILLPARAM);
  output().setMusicVolume(handle, *m, static_cast<int>(std::min<DWORD>(value, 100)));
  return ok();
}

DWORD BASS_MusicGetAttribute(HMUSIC handle, DWORD attrib) {
  std::lock_guard guard(output().lock);
  if (!output().ready()) return static_cast<DWORD>(-1);
  Music* m = output().music(handle);
  if (!m) return failWith(BASS_ERROR_HANDLE, static_cast<DWORD>(-1));
  if (attrib != BASS_MUSIC_ATTRIB_VOL) return failWith(BASS_ERROR_ILLPARAM, static_cast<DWORD>(-1));
  ok();
  return static_cast<DWORD>(m->volume);
}

BOOL BASS_ChannelPlay(DWORD handle, BOOL restart) {
  std::lock_guard guard(output().lock);
  if (!output().ready()) return BASS_FALSE;
  return output().play(handle, restart != 0);
}

BOOL BASS_ChannelStop(DWORD handle) {
  std::lock_guard guard(output().lock);
  if (!output().ready()) return BASS_FALSE;
  return output().stop(handle);
}

BOOL BASS_ChannelPause(DWORD handle) {
  std::lock_guard guard(output().lock);
  if (!output().ready()) return BASS_FALSE;
  return output().pause(handle);
}

DWORD BASS_ChannelIsActive(DWORD handle) {
  std::lock_guard guard(output().lock);
  if (!output().ready()) return BASS_ACTIVE_STOPPED;
  return output().active(handle);
}

BOOL BASS_ChannelSetAttributes(DWORD handle, int, int volume, int pan) {
  std::lock_guard guard(output().lock);
  if (!output().ready()) return BASS_FALSE;
  return output().setAttributes(handle, volume, pan);
}

BOOL BASS_ChannelGetAttributes(DWORD handle, DWORD* freq, DWORD* volume, int* pan) {
  std::lock_guard guard(output().lock);
  if (!output().ready()) return BASS_FALSE;
  return output().getAttributes(handle, freq, volume, pan);
}
