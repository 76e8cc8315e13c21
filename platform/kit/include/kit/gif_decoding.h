#pragma once
// GIF pictures through giflib rather than SDL_image, whose GIF reader frees pointers it never
// allocated on some damaged files. The kit's pictures and the vsk library both decode here.
#include <SDL.h>

namespace kit {

// True when the stream (at its start) holds a GIF signature; the stream is put back.
bool isGif(SDL_RWops* rw);

// The first frame of the GIF in rw as an 8-bit surface of the frame's own size with its
// palette (the local one, else the screen's) and, when the frame names a transparent index,
// that index as the colour key -- the surface SDL_image made. Null for a damaged file.
SDL_Surface* decodeGif(SDL_RWops* rw);

} // namespace kit
