/*
 * Plays one music track at a time, keeping it loaded until it is replaced or stopped. A track that
 * fails to load returns false before the current music is touched.
 */
#include <exgine/engine.h>
#include <exgine/log.h>
#include <exgine/sound.h>

#include <kit/app.h>
#include <kit/audio.h>
#include <kit/paths.h>

#include <string>

namespace exgine {

Sound::Sound(Engine& engine) : engine_(engine) {}

Sound::~Sound() { StopMusic(); }

bool Sound::PlayMusic(std::string_view file, bool loop) {
  kit::App* app = engine_.app();
  if (!app) return false;
  kit::Music music = app->audio().loadMusic(kit::findFile(std::string(file)));
  if (!music) {
    engine_.log()->Print("Cannot play music " + std::string(file));
    return false;
  }
  app->audio().stopMusic();
  music_ = std::make_unique<kit::Music>(music);
  app->audio().playMusic(*music_, loop ? -1 : 1);
  return true;
}

void Sound::StopMusic() {
  // With no application there is no audio to stop, only the track to drop.
  if (music_ && engine_.app()) engine_.app()->audio().stopMusic();
  music_.reset();
}

} // namespace exgine
