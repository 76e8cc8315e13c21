#pragma once
// Runs the engine's loop in the test's process under the harness, with a fresh folder for the
// files a case writes (pictures, fonts, scripts, the screenshot).

#include <omega/entry_points.h>

#include "state.h"
#include "temp_dir_test.h"

#include <kit/image.h>
#include <kit/image_size.h>
#include <kit/screenshot.h>

#include <fstream>
#include <string>
#include <vector>

class EngineRun : public TempDirTest {
 protected:
  EngineRun() : TempDirTest("omega") {}
  void SetUp() override {
    TempDirTest::SetUp();
    omega_engine::state() = omega_engine::State{}; // no procedure of an earlier case is left
  }

  static constexpr double kDefaultStep = 0; // the harness's own frame step, 1000/60 ms

  // OE_Init for `frames` frames of frameMs, with a script when given; the screenshot of the
  // last frame is screenshot().
  int run(int frames, const std::string& script = {}, double frameMs = 10) {
    std::vector<std::string> args{"omega_test", "--frames", std::to_string(frames), "--screenshot",
                                  (dir_ / "shot.png").string(), "--data", dir_.string()};
    if (frameMs != kDefaultStep) {
      args.push_back("--frame-ms");
      args.push_back(std::to_string(frameMs));
    }
    if (!script.empty()) {
      std::ofstream(dir_ / "script.txt") << script;
      args.push_back("--script");
      args.push_back((dir_ / "script.txt").string());
    }
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    EXPECT_EQ(OE_SetProgramArgs(static_cast<int>(argv.size()), argv.data()), -1);
    OE_SetScreenOptions(64, 48, 32, 0, 0, 0);
    return OE_Init(16, 0);
  }

  kit::Image screenshot() const { return kit::loadImage(dir_ / "shot.png"); }

  // A picture file of w x h pixels of one colour (0xRRGGBB), with a different first pixel.
  void writePicture(const std::string& name, int w, int h, uint32_t rgb, uint32_t firstPixel) {
    kit::Image image(w, h, 0xFF000000u | rgb);
    image.pixels[0] = 0xFF000000u | firstPixel;
    SDL_Surface* surface = kit::surfaceFromImage(image).release();
    SDL_SaveBMP(surface, (dir_ / name).c_str());
    SDL_FreeSurface(surface);
  }

  static uint32_t rgbAt(const kit::Image& image, int x, int y) { return image.at(x, y) & 0xFFFFFF; }
};
