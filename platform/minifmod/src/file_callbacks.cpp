/*
 * Holds one callback set for the whole process; setting replaces all five, and reading returns a
 * copy.
 */
#include "minifmod/file_callbacks.h"

namespace minifmod {
namespace {
FileCallbacks g_callbacks;
}  // namespace

void SetFileCallbacks(OpenCallback open, CloseCallback close, ReadCallback read, SeekCallback seek, TellCallback tell) {
  g_callbacks = {open, close, read, seek, tell};
}

FileCallbacks CurrentFileCallbacks() { return g_callbacks; }

}  // namespace minifmod
