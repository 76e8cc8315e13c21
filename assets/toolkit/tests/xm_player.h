// Loading and rendering modules with libxmp, an independent player.
#pragma once
#include <gtest/gtest.h>
#include <xmp.h>

#include <cmath>
#include <memory>
#include <vector>

#include "assets/xm.h"

// Owns a libxmp context. The two flags record how far it got, so the destructor undoes just those
// steps, in the order libxmp needs: player, module, context.
struct XmpContext {
  xmp_context ctx = xmp_create_context();
  bool loaded = false;
  bool started = false;
  ~XmpContext() {
    if (started) xmp_end_player(ctx);
    if (loaded) xmp_release_module(ctx);
    xmp_free_context(ctx);
  }
  bool load(const std::vector<uint8_t>& bytes) {
    loaded = xmp_load_module_from_memory(ctx, bytes.data(), static_cast<long>(bytes.size())) == 0;
    return loaded;
  }
  // Call after a successful load(). The module belongs to the context, so the pointer must not
  // outlive it.
  xmp_module* module() {
    xmp_module_info info;
    xmp_get_module_info(ctx, &info);
    return info.mod;
  }
  // Renders up to `seconds` of mono 16-bit audio at 44.1 kHz, stopping at the song's end.
  std::vector<int16_t> render(double seconds, int* totalTimeMs = nullptr) {
    // The player starts once, so a second call carries on where the first stopped.
    if (!started) started = xmp_start_player(ctx, 44100, XMP_FORMAT_MONO) == 0;
    std::vector<int16_t> out;
    xmp_frame_info fi;
    while (out.size() < seconds * 44100) {
      if (xmp_play_frame(ctx) != 0) break;
      xmp_get_frame_info(ctx, &fi);
      if (totalTimeMs) *totalTimeMs = fi.total_time;
      // Checked before copying, so the first frame of the repeat is left out.
      if (fi.loop_count > 0) break;
      const auto* pcm = static_cast<const int16_t*>(fi.buffer);
      // buffer_size is in bytes. Frames are appended whole, so the result can run slightly past
      // the length asked for.
      out.insert(out.end(), pcm, pcm + fi.buffer_size / 2);
    }
    return out;
  }
};

// RMS as a fraction of 16-bit full scale; 0 for no samples.
inline double rmsOf(const std::vector<int16_t>& pcm) {
  double sum = 0;
  for (int16_t v : pcm) sum += static_cast<double>(v) * v;
  return pcm.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(pcm.size())) / 32768.0;
}
