// Sound files from anywhere through the media control interface on its real mixer output: opened
// as a wave device and as an mpegvideo one, asked for its length, played and closed.
#include <SDL.h>

#include <cstdint>
#include <string>

#include "dummy_audio.h"
#include "mci/mci.h"
#include "scratch_dir.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vsk::fuzz::useDummyAudioDevice();
  // A device opened by type and kept, so the output is started once, not for every input.
  if (mci::sendString("open waveaudio alias keeper") != mci::kOk) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const std::string file = (vsk::fuzz::scratchDir() / "sound.wav").string();
  // The whole input is the file; its last byte also picks the device and how it plays.
  const uint8_t how = data[size - 1];
  vsk::fuzz::writeFile(file, data, size);
  const std::string type = how & 1 ? "mpegvideo" : "waveaudio";
  const uint32_t opened = mci::sendString("open \"" + file + "\" type " + type + " alias s");
  if (opened != mci::kOk) return 0;
  std::string reply;
  if (mci::sendString("status s length", &reply) == mci::kOk) VSK_FUZZ_CHECK(!reply.empty());
  mci::sendString(how & 2 ? "play s repeat" : "play s from 0");
  SDL_Delay(1);
  mci::sendString("stop s");
  VSK_FUZZ_CHECK(mci::sendString("close s") == mci::kOk);
  return 0;
}
