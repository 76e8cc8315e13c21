// The vskMM… exports: the command strings they send and their failure rules.
#include <vsk/vsk.h>

#include "core/code_page.h"
#include "services/sound.h"

using namespace vsk;

namespace {

// Runs an export body; memory running out fails the export instead of reaching the host.
template <class R, class F>
R soundGuarded(R failure, F&& body) {
  try {
    std::lock_guard guard(soundLock());
    return body();
  } catch (...) {
    return failure;
  }
}

void closeCopies(const tvskSound& sound, unsigned count) {
  for (unsigned i = 0; i < count; ++i)
    SendMciCommand("close " + sound.streamAlias(i));
}

} // namespace

extern "C" {

VSK_API vskBool32 vskMMInit(void) {
  return soundGuarded<vskBool32>(VSK_FALSE, [] {
    soundLoadCounter() = 0;
    return SendMciCommand("open waveaudio shareable") ? VSK_TRUE : VSK_FALSE;
  });
}

VSK_API void vskMMFree(void) {
  soundGuarded(0, [] { return SendMciCommand("close waveaudio"), 0; });
}

VSK_API vskSoundRef vskMMLoadSound(const char* fileName, uint32_t streams) {
  return soundGuarded<vskSoundRef>(0, [&]() -> vskSoundRef {
    if (!fileName)
      return 0;
    std::string type = soundDeviceType(fileName);
    if (type.empty())
      return 0;
    std::string name = hostFileName(fileName).string();
    // A quote would end the quoted name early and let the rest of it rewrite the command.
    if (name.find('"') != std::string::npos) {
      mciPort().showError("The sound file name contains a double quote: " + name);
      return 0;
    }
    auto sound = std::make_shared<tvskSound>(uint8_t(streams & 0xFF), soundLoadCounter());
    for (unsigned i = 0; i < sound->streamsCount(); ++i) {
      if (!SendMciCommand("open \"" + name + "\" type " + type + " alias " + sound->streamAlias(i))) {
        // Only the copies this load opened: an alias it failed on may belong to another sound.
        closeCopies(*sound, i);
        return 0;
      }
    }
    soundLoadCounter() = int32_t(uint32_t(soundLoadCounter()) + 1);
    return addSound(std::move(sound));
  });
}

VSK_API void vskMMPlaySound(vskSoundRef soundRef, int32_t loop) {
  soundGuarded(0, [&] {
    std::shared_ptr<tvskSound> sound = findSound(soundRef);
    if (!sound)
      return 0;
    std::string command = "play " + sound->NextStream() + " from 0";
    if (loop != 0 && sound->streamsCount() == 1)
      command += " repeat";
    SendMciCommand(command);
    return 0;
  });
}

VSK_API void vskMMFreeSound(vskSoundRef soundRef) {
  soundGuarded(0, [&] {
    if (std::shared_ptr<tvskSound> sound = takeSound(soundRef))
      closeCopies(*sound, sound->streamsCount());
    return 0;
  });
}

} // extern "C"
