/*
 * Loads an XM song into memory through the current callbacks and plays it on one shared audio
 * device. Loading needs no device: the first call to output(), from playing or from asking about
 * audibility, opens it. The song keeps its bytes for its whole life, and its music object is made
 * from them at the first play and then reused.
 */
#include "minifmod/song.h"

#include <kit/audio.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "minifmod/file_callbacks.h"

namespace minifmod {

class Song {
 public:
  std::vector<uint8_t> bytes;
  kit::Music music;
  bool playing = false;
};

namespace {

constexpr int kMaxSongBytes = 64 << 20;
constexpr char kXmSignature[] = "Extended Module: ";

// One device for every song, opened when the first song plays.
kit::Audio& output() {
  static kit::Audio audio;
  static bool opened = false;
  if (!opened) {
    // Set before the attempt, so a failed open is not tried again.
    opened = true;
    audio.open(8);
  }
  return audio;
}

bool isXm(const std::vector<uint8_t>& bytes) {
  // Leaves out the terminating zero: 17 characters are compared.
  const size_t n = sizeof kXmSignature - 1;
  return bytes.size() >= 60 && std::memcmp(bytes.data(), kXmSignature, n) == 0;
}

bool readAll(const FileCallbacks& f, FileHandle h, std::vector<uint8_t>& out) {
  f.seek(h, 0, SeekFromEnd);
  const int size = f.tell(h);
  if (size <= 0 || size > kMaxSongBytes) return false;
  f.seek(h, 0, SeekFromStart);
  out.resize(static_cast<size_t>(size));
  size_t done = 0;
  while (done < out.size()) {
    // A 200000-byte song takes three full 65536-byte pieces and one of 3392.
    const int want = static_cast<int>(std::min<size_t>(out.size() - done, 64 * 1024));
    const int got = f.read(out.data() + done, want, h);
    // Without the second test, an overlong count could carry done past the buffer's size.
    if (got <= 0 || got > want) return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

}  // namespace

Song* LoadSong(const char* name) {
  const FileCallbacks f = CurrentFileCallbacks();
  if (!f.complete() || !name) return nullptr;
  const FileHandle h = f.open(name);
  if (h == 0) return nullptr;
  auto song = std::make_unique<Song>();
  const bool read = readAll(f, h, song->bytes);
  // Closed before the result is judged, so a failed read gives its handle back too.
  f.close(h);
  if (!read || !isXm(song->bytes)) return nullptr;
  return song.release();
}

bool PlaySong(Song* song) {
  if (!song) return false;
  kit::Audio& audio = output();
  if (!song->music) song->music = audio.loadMusicFromMemory(song->bytes.data(), song->bytes.size());
  if (song->music) audio.playMusic(song->music, -1);
  song->playing = true;
  return true;
}

bool StopSong(Song* song) {
  if (!song) return false;
  if (song->playing) output().stopMusic();
  song->playing = false;
  return true;
}

void FreeSong(Song* song) {
  if (!song) return;
  StopSong(song);
  delete song;
}

bool SongPlaying(const Song* song) { return song && song->playing; }

std::span<const uint8_t> SongBytes(const Song* song) {
  if (!song) return {};
  return song->bytes;
}

bool OutputAudible() { return !output().silent(); }

}  // namespace minifmod
