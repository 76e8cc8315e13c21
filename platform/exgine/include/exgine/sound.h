#pragma once
// Music, through the kit's audio; silent when there is no sound device.

#include <memory>
#include <string_view>

namespace kit {
class Music;
}

namespace exgine {

class Engine;

class Sound {
 public:
  explicit Sound(Engine& engine);
  ~Sound();
  // Starts the file (OGG, MP3, WAV, XM...), looping when asked, in place of what played.
  // False when it cannot be read (logged); true and silent without a device.
  bool PlayMusic(std::string_view file, bool loop);
  void StopMusic();

 private:
  Engine& engine_;
  std::unique_ptr<kit::Music> music_;
};

} // namespace exgine
