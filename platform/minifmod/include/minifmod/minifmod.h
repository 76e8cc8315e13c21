#pragma once
// The music player: file callbacks and songs.

#include "minifmod/file_callbacks.h"
#include "minifmod/song.h"
