// Samples with a limited number of simultaneous playbacks, channels, and one music at a
// time, on a Mixer (the kit's audio, or a test's).

#include "bass/bass.h"

#include <kit/file_read.h>
#include <kit/paths.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <vector>

#include "bass/mixer.h"

namespace {

// Keeps one process-wide Output behind the BASS_ functions: each of those that touches it takes
// its lock, and all but init and free then call ready() before looking up a handle. A sample owns
// a fixed set of playback slots; getChannel gives a slot a handle, and play() binds that handle to
// a mixer channel through owners_. Musics share the handle numbers but use the mixer's single
// music voice, tracked by currentMusic_. Results come back as return values, with the error code
// kept per thread in t_error.
thread_local int t_error = BASS_OK;

// Sets the error and yields the failure value in one expression, so callers can return 0, false or
// -1 according to their type.
template <class T>
T failWith(int code, T value) {
  t_error = code;
  return value;
}

BOOL fail(int code) { return failWith(code, BASS_FALSE); }

BOOL ok() {
  t_error = BASS_OK;
  return BASS_TRUE;
}

// A function-local static, built on first use. While it holds no function, init() falls back to
// the kit's mixer.
std::function<std::unique_ptr<bass_detail::Mixer>()>& mixerFactory() {
  static std::function<std::unique_ptr<bass_detail::Mixer>()> factory;
  return factory;
}

// One slot of a sample. A handle of 0 means the slot was never given out; a set channel alone does
// not prove the sound is still there, owned() decides that.
struct Playback {
  HCHANNEL handle = 0;
  int channel = -1;      // the mixer channel while it plays
  uint64_t started = 0;  // play order: lower has played longer
  int volume = 100;
  int pan = 0;
  bool paused = false;
};

struct Sample {
  int sound = 0;
  DWORD flags = 0;
  std::vector<Playback> slots;
};

struct Music {
  int id = 0;
  std::vector<uint8_t> bytes;
  DWORD flags = 0;
  int volume = 100;
  bool paused = false;
};

// Leads from a channel handle to its slot by index. The index stays right because a sample's slots
// are sized once, at load.
struct ChannelRef {
  HSAMPLE sample;
  size_t slot;
};

// Takes no lock itself: the caller holds lock throughout. The mutex is not recursive, so a method
// here must not call back into a BASS_ function.
class Output {
 public:
  std::mutex lock;

  BOOL init(int device) {
    if (initialized_) return fail(BASS_ERROR_ALREADY);
    if (device < -1) return fail(BASS_ERROR_DEVICE);
    // Device 0 counts as initialised but has no mixer, so free() works while ready() turns other
    // calls away with BASS_ERROR_DEVICE.
    if (device == 0) {
      initialized_ = true;
      mixer_.reset();
      return ok();
    }
    auto mixer = mixerFactory() ? mixerFactory()() : bass_detail::makeKitMixer();
    // The new mixer is stored only after it opens, so a failed attempt leaves the state as it was
    // and init can be tried again.
    if (!mixer || !mixer->open(44100)) return fail(BASS_ERROR_DEVICE);
    mixer_ = std::move(mixer);
    initialized_ = true;
    return ok();
  }

  // Playbacks stop before their sounds are freed, and the mixer goes before musics_ is cleared,
  // because it may read a music's bytes until then. nextHandle_ is not reset, so handles from
  // before do not soon name new objects.
  BOOL free() {
    if (!initialized_) return fail(BASS_ERROR_INIT);
    if (mixer_) {
      mixer_->stopMusic();
      for (auto& [h, s] : samples_) {
        for (Playback& p : s.slots) halt(p);
        mixer_->freeSound(s.sound);
      }
      for (auto& [h, m] : musics_) mixer_->freeMusic(m.id);
      mixer_->close();
    }
    mixer_.reset();
    samples_.clear();
    musics_.clear();
    channels_.clear();
    owners_.clear();
    currentMusic_ = 0;
    initialized_ = false;
    return ok();
  }

  // Before any call: initialised, and with an output ("no sound" has none to load into).
  bool ready() {
    if (!initialized_) return failWith(BASS_ERROR_INIT, false);
    if (!mixer_) return failWith(BASS_ERROR_DEVICE, false);
    // Runs before the caller looks up its handle, so no Music pointer is held across the erase. An
    // autofree music that has ended is already unknown to the call that reaps it.
    reapMusic();
    return true;
  }

  HSAMPLE loadSample(std::span<const uint8_t> bytes, DWORD max, DWORD flags) {
    if (max < 1 || max > 65535) return failWith<HSAMPLE>(BASS_ERROR_ILLPARAM, 0);
    // The bytes belong to the caller and die after the load, so the mixer cannot keep this span,
    // unlike a music's.
    const int sound = mixer_->loadSound(bytes);
    if (!sound) return failWith<HSAMPLE>(BASS_ERROR_FILEFORM, 0);
    const HSAMPLE h = newHandle();
    Sample& s = samples_[h];
    s.sound = sound;
    s.flags = flags;
    s.slots.resize(max);
    ok();
    return h;
  }

  BOOL freeSample(HSAMPLE h) {
    auto it = samples_.find(h);
    if (it == samples_.end()) return fail(BASS_ERROR_HANDLE);
    // Dropping stops each playback and forgets its handle, so no channel refers to the sample once
    // it is erased.
    for (Playback& p : it->second.slots) drop(p);
    mixer_->freeSound(it->second.sound);
    samples_.erase(it);
    return ok();
  }

  // Only reserves a slot and returns its new handle; nothing sounds until play(). A reused slot
  // loses its old handle, which then fails with BASS_ERROR_HANDLE.
  HCHANNEL getChannel(HSAMPLE h) {
    auto it = samples_.find(h);
    if (it == samples_.end()) return failWith<HCHANNEL>(BASS_ERROR_HANDLE, 0);
    Sample& s = it->second;
    Playback* slot = nullptr;
    // A slot never used, else the one that stopped longest ago, else a take-over as the
    // sample's flags allow.
    for (Playback& p : s.slots)
      if (p.handle == 0) {
        slot = &p;
        break;
      }
    // Idle slots are compared by when their last play began. One handed out but never played has
    // started 0, so it is taken first.
    if (!slot)
      for (Playback& p : s.slots)
        if (!busy(p) && (!slot || p.started < slot->started)) slot = &p;
    // With every slot busy, the earliest started gives way: starts 5, 3 and 8 pick the second
    // slot. A paused playback counts as busy and can be taken too.
    if (!slot && (s.flags & BASS_SAMPLE_OVER_POS)) {
      for (Playback& p : s.slots)
        if (!slot || p.started < slot->started) slot = &p;
    } else if (!slot && (s.flags & BASS_SAMPLE_OVER_VOL)) {
      // The quietest by its set volume gives way, and a tie keeps the earlier slot: volumes 40,
      // 20, 20 pick the second.
      for (Playback& p : s.slots)
        if (!slot || p.volume < slot->volume) slot = &p;
    }
    if (!slot) return failWith<HCHANNEL>(BASS_ERROR_NOCHAN, 0);
    drop(*slot);
    const HCHANNEL c = newHandle();
    slot->handle = c;
    channels_[c] = {h, static_cast<size_t>(slot - s.slots.data())};
    ok();
    return c;
  }

  BOOL stopSample(HSAMPLE h) {
    auto it = samples_.find(h);
    if (it == samples_.end()) return fail(BASS_ERROR_HANDLE);
    // Halts the sounds but keeps the channel handles, so they can be played again.
    for (Playback& p : it->second.slots) halt(p);
    return ok();
  }

  HMUSIC loadMusic(std::vector<uint8_t> bytes, DWORD flags) {
    Music m;
    m.flags = flags;
    m.bytes = std::move(bytes);
    // The mixer is given a view of m.bytes. Moving m into the map hands over the same heap buffer,
    // so that view stays valid; copying the Music instead would leave it dangling.
    m.id = mixer_->loadMusic(m.bytes);
    if (!m.id) return failWith<HMUSIC>(BASS_ERROR_FILEFORM, 0);
    const HMUSIC h = newHandle();
    musics_[h] = std::move(m);
    ok();
    return h;
  }

  BOOL freeMusic(HMUSIC h) {
    auto it = musics_.find(h);
    if (it == musics_.end()) return fail(BASS_ERROR_HANDLE);
    if (currentMusic_ == h) {
      mixer_->stopMusic();
      currentMusic_ = 0;
    }
    mixer_->freeMusic(it->second.id);
    musics_.erase(it);
    return ok();
  }

  Music* music(HMUSIC h) {
    auto it = musics_.find(h);
    return it == musics_.end() ? nullptr : &it->second;
  }

  // Null for an unknown handle. The result points into the sample's slots and holds until that
  // sample is freed.
  Playback* playback(HCHANNEL h) {
    auto it = channels_.find(h);
    if (it == channels_.end()) return nullptr;
    auto s = samples_.find(it->second.sample);
    if (s == samples_.end()) return nullptr;
    Playback& p = s->second.slots[it->second.slot];
    return p.handle == h ? &p : nullptr;
  }

  // Sample channels are tried first, then musics. Without restart, a paused sound resumes where it
  // was and one already playing is left alone; otherwise it starts from the beginning.
  BOOL play(DWORD h, bool restart) {
    if (Playback* p = playback(h)) {
      // playback() has just found both entries, so these lookups cannot insert empty ones.
      const Sample& s = samples_[channels_[h].sample];
      if (p->paused && !restart && owned(*p)) {
        mixer_->pause(p->channel, false);
        p->paused = false;
        return ok();
      }
      if (playing(*p) && !restart) return ok();
      // Gives up the old mixer channel first, so a restart does not leave two copies sounding.
      halt(*p);
      const int channel = mixer_->play(s.sound, (s.flags & BASS_SAMPLE_LOOP) != 0);
      if (channel < 0) return fail(BASS_ERROR_NOCHAN);
      // Grows on demand: with 2 entries, channel 5 resizes to 6 and the new ones hold 0, meaning
      // nobody.
      if (static_cast<size_t>(channel) >= owners_.size()) owners_.resize(static_cast<size_t>(channel) + 1, 0);
      // Overwriting the entry is what takes the channel from an earlier playback, whose owned() is
      // false from here on.
      owners_[static_cast<size_t>(channel)] = h;
      p->channel = channel;
      p->started = ++playSequence_;
      p->paused = false;
      // A mixer channel may carry settings from its last user, so the slot's volume and pan are
      // applied after each start.
      mixer_->setVolume(channel, p->volume);
      mixer_->setPan(channel, p->pan);
      return ok();
    }
    if (Music* m = music(h)) {
      if (currentMusic_ == h && m->paused && !restart) {
        mixer_->pauseMusic(false);
        m->paused = false;
        return ok();
      }
      if (currentMusic_ == h && mixer_->musicPlaying() && !restart) return ok();
      // One music plays at a time: another one playing stops.
      if (currentMusic_ && currentMusic_ != h) stopMusic(currentMusic_);
      mixer_->setMusicVolume(m->volume);
      if (!mixer_->playMusic(m->id, (m->flags & BASS_MUSIC_LOOP) != 0)) return fail(BASS_ERROR_UNKNOWN);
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
      // An already paused playback does not count as playing, so pausing twice fails.
      if (!playing(*p)) return fail(BASS_ERROR_ILLPARAM);
      mixer_->pause(p->channel, true);
      p->paused = true;
      return ok();
    }
    if (Music* m = music(h)) {
      if (currentMusic_ != h || !mixer_->musicPlaying()) return fail(BASS_ERROR_ILLPARAM);
      mixer_->pauseMusic(true);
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
      return mixer_->musicPlaying() ? BASS_ACTIVE_PLAYING : BASS_ACTIVE_STOPPED;
    }
    return failWith<DWORD>(BASS_ERROR_HANDLE, BASS_ACTIVE_STOPPED);
  }

  // Volume -1 and pan -101 mean "leave unchanged": (-1, 50) moves only the pan. Values are
  // remembered when nothing plays and used at the next start. For a music the pan is checked but
  // not applied.
  BOOL setAttributes(DWORD h, int volume, int pan) {
    if (volume < -1 || volume > 100 || pan < -101 || pan > 100) return fail(BASS_ERROR_ILLPARAM);
    if (Playback* p = playback(h)) {
      if (volume >= 0) p->volume = volume;
      if (pan != -101) p->pan = pan;
      if (owned(*p)) {
        mixer_->setVolume(p->channel, p->volume);
        mixer_->setPan(p->channel, p->pan);
      }
      return ok();
    }
    if (Music* m = music(h)) {
      if (volume >= 0) setMusicVolume(h, *m, volume);
      return ok();
    }
    return fail(BASS_ERROR_HANDLE);
  }

  BOOL getAttributes(DWORD h, DWORD* freq, DWORD* volume, int* pan) {
    int v = 0, p = 0;
    if (Playback* pb = playback(h)) {
      v = pb->volume;
      p = pb->pan;
    } else if (Music* m = music(h)) {
      v = m->volume;
    } else {
      return fail(BASS_ERROR_HANDLE);
    }
    // A fixed rate, the one the mixer was opened with; a music reports pan 0.
    if (freq) *freq = 44100;
    if (volume) *volume = static_cast<DWORD>(v);
    if (pan) *pan = p;
    return ok();
  }

  void setMusicVolume(HMUSIC h, Music& m, int volume) {
    m.volume = std::clamp(volume, 0, 100);
    // The mixer has one volume for music, so another music's value waits in m.volume until play()
    // applies it.
    if (currentMusic_ == h) mixer_->setMusicVolume(m.volume);
  }

 private:
  // Samples, musics and channels draw from one number range because play, stop and the like take
  // any playable handle. 0 is skipped as it means failure, and after wrapping round, numbers still
  // in use are passed over.
  DWORD newHandle() {
    do {
      ++nextHandle_;
    } while (nextHandle_ == 0 || samples_.count(nextHandle_) || musics_.count(nextHandle_) ||
             channels_.count(nextHandle_));
    return nextHandle_;
  }

  // The mixer channel still carries this playback (it may have been given to another).
  bool owned(const Playback& p) const {
    return p.channel >= 0 && static_cast<size_t>(p.channel) < owners_.size() &&
           owners_[static_cast<size_t>(p.channel)] == p.handle;
  }

  bool playing(const Playback& p) const { return p.handle && owned(p) && !p.paused && mixer_->playing(p.channel); }
  bool busy(const Playback& p) const { return playing(p) || (p.paused && owned(p)); }

  void halt(Playback& p) {
    // Without this test, halting a playback that lost its channel would silence whoever has it
    // now.
    if (owned(p)) {
      mixer_->stop(p.channel);
      owners_[static_cast<size_t>(p.channel)] = 0;
    }
    p.channel = -1;
    p.paused = false;
  }

  void drop(Playback& p) {
    halt(p);
    // Must come before the reset, which clears the handle. The reset also returns volume to 100
    // and pan to 0 for the slot's next user.
    if (p.handle) channels_.erase(p.handle);
    p = Playback{};
  }

  // Leaves the error code alone, so callers set their own. For an autofree music, stopping also
  // frees it, and its handle is gone afterwards.
  void stopMusic(HMUSIC h) {
    auto it = musics_.find(h);
    if (it == musics_.end()) return;
    if (currentMusic_ == h) {
      mixer_->stopMusic();
      currentMusic_ = 0;
    }
    it->second.paused = false;
    if (it->second.flags & BASS_MUSIC_AUTOFREE) {
      mixer_->freeMusic(it->second.id);
      musics_.erase(it);
    }
  }

  // An autofree music that has played to its end goes now.
  void reapMusic() {
    if (!currentMusic_ || mixer_->musicPlaying()) return;
    auto it = musics_.find(currentMusic_);
    // A paused music is kept even if the mixer reports that nothing is playing.
    if (it != musics_.end() && !it->second.paused && (it->second.flags & BASS_MUSIC_AUTOFREE))
      stopMusic(currentMusic_);
  }

  bool initialized_ = false;
  std::unique_ptr<bass_detail::Mixer> mixer_;
  DWORD nextHandle_ = 0;
  uint64_t playSequence_ = 0;
  HMUSIC currentMusic_ = 0;
  std::map<HSAMPLE, Sample> samples_;
  std::map<HMUSIC, Music> musics_;
  std::map<HCHANNEL, ChannelRef> channels_;
  // Indexed by mixer channel, 0 where none. An entry may outlast its sound: one that ended by
  // itself stays owned until it is halted or the channel is reused.
  std::vector<HCHANNEL> owners_;  // the playback on each mixer channel
};

Output& output() {
  static Output instance;
  return instance;
}

// The bytes a load call names: a file (found case-insensitively) from offset, length bytes
// of it (0: to its end), or length bytes of memory from offset. False when unreadable.
bool readSource(BOOL mem, const void* file, QWORD offset, DWORD length, std::vector<uint8_t>& out) {
  if (!file) return false;
  if (mem) {
    if (length == 0) return false;
    const auto* begin = static_cast<const uint8_t*>(file) + offset;
    // Copied, so the caller's memory need not outlive the call.
    out.assign(begin, begin + length);
    return true;
  }
  std::string bytes;
  try {
    bytes = kit::readFileLimited(kit::findFile(static_cast<const char*>(file)), kit::kMaxSoundFileBytes);
  } catch (const kit::FileReadError& e) {
    // A missing file fails quietly; other read errors also print their reason to stderr.
    if (e.reason() != kit::FileReadError::Reason::Missing) std::fprintf(stderr, "%s\n", e.what());
    return false;
  }
  if (offset < bytes.size()) out.assign(bytes.begin() + static_cast<std::ptrdiff_t>(offset), bytes.end());
  // The length is an upper limit: for a 1000-byte file, offset 200 and length 900 give 800 bytes.
  if (length && out.size() > length) out.resize(length);
  // With length 0, an offset at or past the end succeeds with no bytes, so callers must cope with
  // an empty result.
  return !out.empty() || length == 0;
}

}  // namespace

namespace bass_detail {
void setMixerFactory(std::function<std::unique_ptr<Mixer>()> factory) { mixerFactory() = std::move(factory); }
}  // namespace bass_detail

// Only the device is used; the requested rate, flags and window are ignored.
BOOL BASS_Init(int device, DWORD, DWORD, void*, const void*) {
  std::lock_guard guard(output().lock);
  return output().init(device);
}

BOOL BASS_Free() {
  std::lock_guard guard(output().lock);
  return output().free();
}

// Needs no lock, as each thread reads its own code. Reading does not clear it.
int BASS_ErrorGetCode() { return t_error; }

HSAMPLE BASS_SampleLoad(BOOL mem, const void* file, QWORD offset, DWORD length, DWORD max, DWORD flags) {
  std::lock_guard guard(output().lock);
  if (!output().ready()) return 0;
  std::vector<uint8_t> bytes;
  // The file is read with the lock held, so other threads' calls that need the output wait for it.
  if (!readSource(mem, file, offset, length, bytes)) return failWith<HSAMPLE>(BASS_ERROR_FILEOPEN, 0);
  return output().loadSample(bytes, max, flags);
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
  std::vector<uint8_t> bytes;
  // Empty data is refused here as an open failure and does not reach the mixer.
  if (!readSource(mem, file, offset, length, bytes) || bytes.empty()) return failWith<HMUSIC>(BASS_ERROR_FILEOPEN, 0);
  return output().loadMusic(std::move(bytes), flags);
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
  // Limited while still unsigned: 4000000000 becomes 100, where casting first could give a
  // negative number and so volume 0.
  output().setMusicVolume(handle, *m, static_cast<int>(std::min<DWORD>(value, 100)));
  return ok();
}

DWORD BASS_MusicGetAttribute(HMUSIC handle, DWORD attrib) {
  std::lock_guard guard(output().lock);
  // Failure is -1 as a DWORD, because 0 is a valid volume.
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
  // The same answer as for a stopped channel; only the error code tells them apart.
  if (!output().ready()) return BASS_ACTIVE_STOPPED;
  return output().active(handle);
}

// The frequency argument is ignored.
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
