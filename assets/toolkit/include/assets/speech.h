// Spoken lines synthesised with eSpeak NG (Russian voice lines for the games).
#pragma once
#include <string>
#include <string_view>

#include "assets/sound.h"

namespace assets {

struct SpeechOptions {
  std::string voice = "ru";
  int wordsPerMinute = 150;
  int pitch = 50;  // 0..100
  int range = 50;  // pitch variation 0..100
};

// The text (UTF-8) spoken as a mono sound at the synthesiser's rate (22 050 Hz), with the
// silence around it trimmed. Throws std::runtime_error when the synthesiser or voice is missing.
Sound speak(std::string_view utf8Text, const SpeechOptions& options = {});

}  // namespace assets
