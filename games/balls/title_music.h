// The title music: an XM module among the program's own resources (type "MUSIC"), handed to
// the music player through five file callbacks that read the resource in place.
#pragma once
#include <cstdint>

#include "minifmod/file_callbacks.h"

namespace minifmod {
class Song;
}

namespace balls {

// A handle: the resource's bytes and the read position. 0 is no handle.
minifmod::FileHandle ResOpen(const char* name);
void ResClose(minifmod::FileHandle handle);
// Copies min(count, what is left) bytes; a count of 0 or less reads nothing.
int ResRead(void* buffer, int count, minifmod::FileHandle handle);
// Origin 0 from the start, 1 from the position, 2 from the end; the position stays within
// 0 .. size.
void ResSeek(minifmod::FileHandle handle, int offset, int origin);
int ResTell(minifmod::FileHandle handle);

// Loads and plays the module "TITLE" in a loop unless a song is loaded already; a program
// without it stays silent. Returns the song (null when there is none).
minifmod::Song* StartTitleMusic();
// Stops and frees the song (at the program's end).
void StopTitleMusic();

}  // namespace balls
