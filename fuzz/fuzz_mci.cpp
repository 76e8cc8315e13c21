// Command strings for the media control interpreter, one per input line, over a back end
// that only keeps count, so nothing plays. The device table must stay consistent with what
// the back end was asked for whatever the commands were.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "interpreter.h"
#include "mci/mci.h"
#include "scratch_dir.h"

namespace {

class SilentClip : public mci::Clip {
 public:
  uint32_t lengthMs() const override { return 1500; }
};

// A file whose name holds "bad" does not decode.
class CountingOutput : public mci::AudioOutput {
 public:
  bool start() override {
    VSK_FUZZ_CHECK(!started);
    started = true;
    return true;
  }
  void stop() override {
    VSK_FUZZ_CHECK(started && voices.empty());
    started = false;
  }
  std::shared_ptr<mci::Clip> load(const std::string& path, const std::string& type) override {
    VSK_FUZZ_CHECK(started);
    VSK_FUZZ_CHECK(type == "waveaudio" || type == "mpegvideo");
    if (path.find("bad") != std::string::npos) return nullptr;
    return std::make_shared<SilentClip>();
  }
  int openVoice() override {
    VSK_FUZZ_CHECK(started);
    voices[next] = mci::VoiceState::stopped;
    return next++;
  }
  void closeVoice(int voice) override { VSK_FUZZ_CHECK(voices.erase(voice) == 1); }
  void play(int voice, std::shared_ptr<mci::Clip> clip, uint32_t, bool) override {
    VSK_FUZZ_CHECK(clip != nullptr);
    slot(voice) = mci::VoiceState::playing;
  }
  void halt(int voice) override { slot(voice) = mci::VoiceState::stopped; }
  void pause(int voice) override { slot(voice) = mci::VoiceState::paused; }
  void resume(int voice) override { slot(voice) = mci::VoiceState::playing; }
  mci::VoiceState state(int voice) override { return slot(voice); }
  mci::VoiceState& slot(int voice) {
    auto it = voices.find(voice);
    VSK_FUZZ_CHECK(it != voices.end());
    return it->second;
  }

  bool started = false;
  int next = 0;
  std::map<int, mci::VoiceState> voices;
};

// Files the commands may open, by relative name from the scratch folder.
void makeFiles() {
  static bool made = false;
  if (made) return;
  made = true;
  const auto& dir = vsk::fuzz::scratchDir();
  for (const char* name : {"tone.wav", "Song.MP3", "bad.wav", "my tone.wav", "note.txt"})
    vsk::fuzz::writeFile(dir / name, "RIFF");
  std::filesystem::current_path(dir);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  makeFiles();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  CountingOutput output;
  {
    mci::Interpreter interpreter(output);
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string reply = "stale";
      uint32_t code = interpreter.execute(text.substr(start, end - start), &reply);
      if (code != mci::kOk) VSK_FUZZ_CHECK(reply.empty());
      (void)mci::errorString(code);
      VSK_FUZZ_CHECK(output.started == (interpreter.openDevices() > 0));
      start = end + 1;
    }
  }
  VSK_FUZZ_CHECK(!output.started && output.voices.empty());
  return 0;
}
