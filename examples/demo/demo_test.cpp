// The demo under the harness: a scripted run that clicks through the panel, ends cleanly and
// leaves a screenshot that is a picture, not a blank.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

int run(const std::string& args) {
  std::string command = std::string("cd '") + DEMO_DATA + "' && '" + DEMO_BINARY + "' " + args;
  return std::system(command.c_str());
}

TEST(Demo, ScriptedRunClicksThePanelAndSavesAScreenshot) {
  fs::path dir = fs::temp_directory_path() / ("vsk-demo-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path script = dir / "script.txt", shot = dir / "demo.png";
  std::ofstream(script) << "# fly right and up, then use the panel\n"
                           "2 keydown RIGHT\n20 keyup RIGHT\n22 keydown UP\n30 keyup UP\n"
                           "34 click left 430 142\n"   // list: "Ember"
                           "40 click left 430 276\n"   // untick "Spin the gem"
                           "46 click left 620 234\n"   // open the speed list
                           "52 click left 450 284\n"   // pick "Fast"
                           "58 click left 450 76\n"    // focus the name field
                           "60 text Maverick\n"
                           "62 mousemove 300 300\n";
  ASSERT_EQ(run("--frames 70 --seed 3 --script '" + script.string() + "' --screenshot '" + shot.string() + "'"), 0);
  SDL_Surface* picture = IMG_Load(shot.string().c_str());
  ASSERT_NE(picture, nullptr) << IMG_GetError();
  EXPECT_EQ(picture->w, 640);
  EXPECT_EQ(picture->h, 480);
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
  std::set<uint32_t> colours;
  for (int y = 0; y < rgb->h; y += 3)
    for (int x = 0; x < rgb->w; x += 3)
      colours.insert(static_cast<uint32_t*>(rgb->pixels)[y * rgb->pitch / 4 + x]);
  EXPECT_GT(colours.size(), 200u) << "a drawn scene, not a blank";
  SDL_FreeSurface(rgb);
  SDL_FreeSurface(picture);
  fs::remove_all(dir);
}

TEST(Demo, BadOptionsAreRefused) {
  EXPECT_NE(run("--frames 1 --join nowhere"), 0);
  EXPECT_NE(run("--frames 1 --bogus"), 0);
}

} // namespace
