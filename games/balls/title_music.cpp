/*
 * Lets the music player read a module out of the program's resources as though it were an open
 * file. StartTitleMusic registers the five callbacks and then loads and plays by resource name;
 * the handle passed between them is a small heap object holding a read position over the
 * resource's bytes. The current song is kept in g_song until StopTitleMusic frees it.
 */
#include "title_music.h"

#include <kit/resources.h>

#include <algorithm>
#include <cstring>

#include "minifmod/song.h"

namespace balls {
namespace {

constexpr const char* kMusicType = "MUSIC";
constexpr const char* kTitleName = "TITLE";

struct ResourceHandle {
  int64_t Size = 0;
  int64_t Position = 0;
  const uint8_t* Data = nullptr;
};

ResourceHandle* Open(minifmod::FileHandle handle) { return reinterpret_cast<ResourceHandle*>(handle); }

minifmod::Song* g_song = nullptr;

}  // namespace

minifmod::FileHandle ResOpen(const char* name) {
  const kit::Resource* r = name ? kit::findResource(kMusicType, name) : nullptr;
  if (!r) return 0;
  // Only this record is allocated; Data points into the resource itself, so those bytes must
  // outlive the handle.
  auto* h = new ResourceHandle{static_cast<int64_t>(r->bytes.size()), 0, r->bytes.data()};
  return reinterpret_cast<minifmod::FileHandle>(h);
}

void ResClose(minifmod::FileHandle handle) { delete Open(handle); }

int ResRead(void* buffer, int count, minifmod::FileHandle handle) {
  ResourceHandle* h = Open(handle);
  if (!h || !buffer || count <= 0) return 0;
  // With 90 of 100 bytes read, a request for 16 copies 10 and the next one returns 0.
  const int64_t n = std::min<int64_t>(count, h->Size - h->Position);
  if (n <= 0) return 0;
  std::memcpy(buffer, h->Data + h->Position, static_cast<size_t>(n));
  h->Position += n;
  return static_cast<int>(n);
}

void ResSeek(minifmod::FileHandle handle, int offset, int origin) {
  ResourceHandle* h = Open(handle);
  if (!h) return;
  switch (origin) {
    case minifmod::SeekFromStart: h->Position = offset; break;
    case minifmod::SeekFromCurrent: h->Position += offset; break;
    case minifmod::SeekFromEnd: h->Position = h->Size + offset; break;
    default: return;
  }
  h->Position = std::clamp<int64_t>(h->Position, 0, h->Size);
}

int ResTell(minifmod::FileHandle handle) {
  ResourceHandle* h = Open(handle);
  return h ? static_cast<int>(h->Position) : 0;
}

minifmod::Song* StartTitleMusic() {
  if (g_song) return g_song;
  // The callbacks must be in place before LoadSong, because its argument is a resource name, not a
  // path.
  minifmod::SetFileCallbacks(ResOpen, ResClose, ResRead, ResSeek, ResTell);
  g_song = minifmod::LoadSong(kTitleName);
  minifmod::PlaySong(g_song);
  return g_song;
}

void StopTitleMusic() {
  minifmod::FreeSong(g_song);
  g_song = nullptr;
}

}  // namespace balls
