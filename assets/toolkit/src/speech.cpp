/*
 * Turns text into a mono sound with eSpeak NG. The engine is one global per process, so speak
 * holds speechMutex from start-up to the finished result. Samples arrive in pieces through
 * collect, which appends them to the vector that speak passed along as user data. They are then
 * scaled to floats and trimmed of silence at both ends.
 */
#include "assets/speech.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace assets {
namespace {

std::mutex speechMutex;
int speechRate = 0;  // 0 until initialised

// Returning 0 asks eSpeak to go on. It calls with a null wav when synthesis is complete, and that
// call adds nothing.
int collect(short* wav, int count, espeak_EVENT* events) {
  if (!wav || count <= 0 || !events) return 0;
  auto* out = static_cast<std::vector<short>*>(events->user_data);
  if (out) out->insert(out->end(), wav, wav + count);
  return 0;
}

void initialise() {
  // The caller must hold speechMutex. After a failed start speechRate is still 0, so the next call
  // tries again.
  if (speechRate > 0) return;
  const int rate = espeak_Initialize(AUDIO_OUTPUT_RETRIEVAL, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
  if (rate <= 0) throw std::runtime_error("eSpeak NG could not start (is espeak-ng-data installed?)");
  espeak_SetSynthCallback(&collect);
  speechRate = rate;
  std::atexit([] { espeak_Terminate(); });
}

void trimSilence(Sound& s) {
  constexpr float kThreshold = 0.01f;
  size_t first = 0, last = s.samples.size();
  while (first < last && std::abs(s.samples[first]) < kThreshold) ++first;
  while (last > first && std::abs(s.samples[last - 1]) < kThreshold) --last;
  // A few milliseconds of lead-in keep the first consonant whole.
  const size_t pad = static_cast<size_t>(s.sampleRate / 100);
  // The padding is 10 ms, or 220 samples at 22050 Hz, held within the recording. A recording that
  // is quiet throughout keeps up to that much of its end.
  first = first > pad ? first - pad : 0;
  last = std::min(s.samples.size(), last + pad);
  s.samples = std::vector<float>(s.samples.begin() + static_cast<long>(first), s.samples.begin() + static_cast<long>(last));
}

}  // namespace

Sound speak(std::string_view utf8Text, const SpeechOptions& options) {
  std::lock_guard lock(speechMutex);
  initialise();
  if (espeak_SetVoiceByName(options.voice.c_str()) != EE_OK)
    throw std::runtime_error("eSpeak NG has no voice '" + options.voice + "'");
  espeak_SetParameter(espeakRATE, options.wordsPerMinute, 0);
  espeak_SetParameter(espeakPITCH, options.pitch, 0);
  espeak_SetParameter(espeakRANGE, options.range, 0);

  std::vector<short> pcm;
  const std::string text(utf8Text);  // eSpeak needs the terminating NUL
  if (espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &pcm) != EE_OK)
    throw std::runtime_error("eSpeak NG could not speak the text");
  // Waits until the speech is complete. pcm must not be read or go out of scope before that, as
  // collect writes to it.
  espeak_Synchronize();

  Sound s;
  s.sampleRate = speechRate;
  s.channels = 1;
  s.samples.reserve(pcm.size());
  // Dividing by 32768 maps -32768 to exactly -1 and keeps 32767 just below 1.
  for (short v : pcm) s.samples.push_back(v / 32768.0f);
  trimSilence(s);
  return s;
}

}  // namespace assets
