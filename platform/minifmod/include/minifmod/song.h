#pragma once
// Songs: an XM module loaded by name through the file callbacks (opened, measured by seeking
// to the end, read whole from the start, closed), then played in a loop on a thread of the
// audio device's own. Without an audio device a song still loads and "plays" silently.

#include <cstdint>
#include <span>

namespace minifmod {

class Song;

// The song named name, or nullptr: no callbacks set, the open gave no handle, the size is
// unknown or above 64 MiB, fewer bytes came than the size promised, or they are not an XM.
Song* LoadSong(const char* name);
// Starts the song from its beginning, looping for ever; false for a null song.
bool PlaySong(Song* song);
bool StopSong(Song* song);
// Stops it if it plays and frees it; a null song is ignored.
void FreeSong(Song* song);

bool SongPlaying(const Song* song);
// The module's bytes as they were read (for checks); empty for a null song.
std::span<const uint8_t> SongBytes(const Song* song);
// Whether sound reaches a device (false on a machine without one, or SDL_AUDIODRIVER=dummy).
bool OutputAudible();

}  // namespace minifmod
