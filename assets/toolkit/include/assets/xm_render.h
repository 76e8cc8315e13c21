#pragma once
// Playing a module into samples, for games whose music is streamed (Ogg Vorbis, MP3) rather
// than played as a module: write the tune with music::Song, render it, encode it.
#include "assets/sound.h"
#include "assets/xm.h"

namespace assets::xm {

struct RenderOptions {
  int sampleRate = 44100;
  bool stereo = true;
  double maxSeconds = 600;  // a guard against a module that never reaches its end
};

// One pass through the order list, up to where the song would loop back; throws
// std::runtime_error when the player rejects the module.
Sound render(const Module& module, const RenderOptions& options = {});

}  // namespace assets::xm
