// The sound effects of the field and the menu, and the three spoken reports of the Command
// Center (Russian, eSpeak NG with a low, even machine voice), spoken once more in each
// language of the game's catalogs ("Bilding.en.wav"), which the program takes in that language.
#include <string>

#include <kit/translation.h>

#include "assets/catalog.h"

#include "assets/audio_filter.h"
#include "assets/effects.h"
#include "assets/generator.h"
#include "assets/sound.h"
#include "assets/sound_file.h"
#include "assets/speech.h"
#include "assets/synth.h"

using namespace assets;

namespace {

Sound beepTone(double hz, double seconds, Waveform wave = Waveform::Sine) {
  Sound s = tone(wave, hz, seconds);
  Adsr{.attack = 0.004, .decay = 0.05, .sustain = 0.8f, .release = 0.04}.apply(s, seconds - 0.04);
  return s;
}

// Notes one after another.
Sound chime(std::initializer_list<double> notes, double each, Waveform wave = Waveform::Triangle) {
  Sound out = Sound::silence(each * notes.size() + 0.25);
  double at = 0;
  for (double hz : notes) {
    Sound n = tone(wave, hz, each + 0.25);
    decay(n, each + 0.2);
    fadeIn(n, 0.003);
    mixInto(out, n, at, 0.5f);
    at += each;
  }
  return out;
}

// The monitor's static between two views.
Sound radioStatic() {
  Sound s = noise(0.3, 44100, 0x57a7);
  bandPass(s, Sweep{2400, 1400}, 0.4);
  Sound hum = tone(Waveform::Square, 120, 0.3);
  lowPass(hum, 900);
  mixInto(s, hum, 0, 0.25f);
  fadeIn(s, 0.01);
  fadeOut(s, 0.08);
  return s;
}

// Powering up: a rising whine with relays clicking in; powering down is the same falling.
Sound powerSweep(bool up) {
  constexpr double kSeconds = 1.7;
  Sound s = tone(Waveform::Saw, up ? Sweep{90, 720, true} : Sweep{720, 70, true}, kSeconds);
  resonantLowPass(s, up ? Sweep{400, 3200, true} : Sweep{3200, 300, true}, 0.5);
  Sound sub = tone(Waveform::Sine, up ? Sweep{45, 180, true} : Sweep{180, 40, true}, kSeconds);
  mixInto(s, sub, 0, 0.6f);
  for (int i = 0; i < 6; ++i) {
    Sound relay = effects::click(0x7e1 + i);
    mixInto(s, relay, (up ? 0.15 : 0.1) + i * 0.25, 0.5f);
  }
  fadeIn(s, 0.05);
  fadeOut(s, 0.3);
  return s;
}

Sound weapon() {
  Sound s = effects::laser(2600, 420);
  Sound crack = noise(0.05, 44100, 0xfe);
  highPass(crack, 3000);
  decay(crack, 0.05);
  mixInto(s, crack, 0, 0.4f);
  return s;
}

Sound selectSound(int cls) {
  // Each class answers with its own short radio chirp.
  const double base[] = {660, 520, 880, 440, 330};
  Sound s = chime({base[cls], base[cls] * 1.5}, 0.06, Waveform::Square);
  lowPass(s, 3500);
  Sound hiss = noise(0.04, 44100, 0x5e1 + cls);
  bandPass(hiss, Sweep{3000, 3000}, 0.5);
  decay(hiss, 0.04);
  mixInto(s, hiss, 0, 0.25f);
  return s;
}

void write(const std::filesystem::path& file, Sound s, float level = 0.8f) {
  normalize(s, level);
  writeWav(file, s);
}

// A radio report: the voice through a narrow band with a click before and after.
Sound report(const char* text, const std::string& language = "ru") {
  Sound voice = resample(speak(text, {.voice = language, .wordsPerMinute = 150, .pitch = 35, .range = 20}), 44100);
  bandPass(voice, Sweep{1400, 1400}, 0.25);
  saturate(voice, 1.5f);
  Sound out = Sound::silence(voice.seconds() + 0.2, voice.sampleRate);
  mixInto(out, effects::click(0xaa), 0, 0.4f);
  mixInto(out, voice, 0.08);
  mixInto(out, effects::click(0xab), voice.seconds() + 0.1, 0.4f);
  return out;
}

}  // namespace

ASSET_GENERATOR(sounds) {
  const auto dir = outDir / "Data/Sound";
  write(dir / "Noise.wav", radioStatic(), 0.5f);
  write(dir / "AddDevice.wav", chime({660, 880, 1320}, 0.07));
  write(dir / "DeleteDevice.wav", chime({990, 660, 440}, 0.08));
  write(dir / "IIArming.wav", powerSweep(true), 0.7f);
  write(dir / "IIHiding.wav", powerSweep(false), 0.7f);
  write(dir / "Explosion.wav", effects::explosion({.seconds = 1.6, .boomHz = 110, .debris = 40, .seed = 0xe4}));
  write(dir / "QSet.wav", chime({523, 659, 784, 1046}, 0.09, Waveform::Sine));
  write(dir / "Beep.wav", beepTone(1200, 0.18, Waveform::Square), 0.5f);
  write(dir / "Weapon.wav", weapon(), 0.6f);
  for (int cls = 0; cls <= 4; ++cls)
    write(dir / ("SelectDevice" + std::to_string(cls) + ".wav"), selectSound(cls), 0.6f);
  const auto voices = outDir / "Data/Voice";
  write(voices / "Bilding.wav", report(_("Начинаю строительство.")), 0.85f);
  write(voices / "BildingDone.wav", report(_("Строительство завершено.")), 0.85f);
  write(voices / "BasePlaced.wav", report(_("Площадка для строительства размечена.")), 0.85f);
  for (const std::string language : {"en"}) {
    assets::bindCatalog(outDir, "vessik-defense", language);
    const std::string tag = "." + language + ".wav";
    write(voices / ("Bilding" + tag), report(_("Начинаю строительство."), language), 0.85f);
    write(voices / ("BildingDone" + tag), report(_("Строительство завершено."), language), 0.85f);
    write(voices / ("BasePlaced" + tag), report(_("Площадка для строительства размечена."), language), 0.85f);
    kit::stopTranslation();
  }
}
