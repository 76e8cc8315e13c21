/*
 * Plays a module through libxmp and collects the result as float samples. The module is first
 * encoded to bytes, which libxmp loads from memory and plays frame by frame until the song loops,
 * the player stops or the time limit is reached. After a successful load the module must be
 * released, and a started player must be ended before that.
 */
#include "assets/xm_render.h"

#include <xmp.h>

#include <stdexcept>

namespace assets::xm {

Sound render(const Module& module, const RenderOptions& options) {
  const std::vector<uint8_t> bytes = encode(module);
  // Frees the context on the throwing paths too.
  struct Context {
    xmp_context c = xmp_create_context();
    ~Context() { xmp_free_context(c); }
  } ctx;
  xmp_context c = ctx.c;
  if (xmp_load_module_from_memory(c, bytes.data(), static_cast<long>(bytes.size())) != 0)
    throw std::runtime_error("the module player rejected the module '" + module.name + "'");
  Sound out;
  out.sampleRate = options.sampleRate;
  out.channels = options.stereo ? 2 : 1;
  if (xmp_start_player(c, options.sampleRate, options.stereo ? 0 : XMP_FORMAT_MONO) != 0) {
    xmp_release_module(c);
    throw std::runtime_error("the module player could not start");
  }
  // Counts interleaved values, so 2 s at 44100 Hz in stereo is 176400. The last frame may run past
  // it.
  const size_t limit = static_cast<size_t>(options.maxSeconds * options.sampleRate) * out.channels;
  xmp_frame_info info;
  while (out.samples.size() < limit && xmp_play_frame(c) == 0) {
    xmp_get_frame_info(c, &info);
    // The frame that reports the loop is dropped, so the start of the song is not heard twice.
    if (info.loop_count > 0) break;
    const auto* pcm = static_cast<const int16_t*>(info.buffer);
    for (int i = 0; i < info.buffer_size / 2; ++i) out.samples.push_back(pcm[i] / 32768.0f);
  }
  xmp_end_player(c);
  xmp_release_module(c);
  return out;
}

}  // namespace assets::xm
