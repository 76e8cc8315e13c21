#pragma once
// The file functions the player reads songs through, set by the program: a song can come
// from a file, an archive or the program's own resources. A handle of 0 means the open failed.

#include <cstdint>

namespace minifmod {

using FileHandle = uintptr_t;
enum SeekOrigin { SeekFromStart = 0, SeekFromCurrent = 1, SeekFromEnd = 2 };

using OpenCallback = FileHandle (*)(const char* name);
using CloseCallback = void (*)(FileHandle handle);
// Copies up to count bytes into buffer; returns how many it copied.
using ReadCallback = int (*)(void* buffer, int count, FileHandle handle);
using SeekCallback = void (*)(FileHandle handle, int offset, int origin);
using TellCallback = int (*)(FileHandle handle);

struct FileCallbacks {
  OpenCallback open = nullptr;
  CloseCallback close = nullptr;
  ReadCallback read = nullptr;
  SeekCallback seek = nullptr;
  TellCallback tell = nullptr;
  bool complete() const { return open && close && read && seek && tell; }
};

// Replaces the callbacks songs are loaded through from now on (any of them null: no song loads).
void SetFileCallbacks(OpenCallback open, CloseCallback close, ReadCallback read, SeekCallback seek, TellCallback tell);
FileCallbacks CurrentFileCallbacks();

}  // namespace minifmod
