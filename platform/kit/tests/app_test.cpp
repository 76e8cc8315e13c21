// The frame loop under the harness, in process: window, timers, input and screenshots.

#include <kit/app.h>
#include <kit/image.h>
#include <kit/output_failure.h>
#include <kit/screenshot.h>
#include <kit/state_log.h>
#include <kit/texture.h>
#include <kit/vkeys.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The process id keeps test runs going on side by side out of each other's files. Nothing is
// created here.
std::string temp(const std::string& name) {
  return (fs::temp_directory_path() / ("kit_app_" + std::to_string(getpid()) + "_" + name)).string();
}

// With a fixed step of 10 ms per frame the clock depends on the frame number alone, so the times
// and timer ticks can be checked exactly.
TEST(App, RunsTheFramesWithVirtualTimeAndScriptedInput) {
  std::string script = temp("script.txt");
  std::ofstream(script) << "2 keydown SPACE\n5 keyup SPACE\n";
  std::string shot = temp("shot.png");
  const char* argv[] = {"app", "--frames", "10", "--frame-ms", "10", "--script", script.c_str(),
                        "--screenshot", shot.c_str()};
  // The count has to match the array: the program's name and four options with a value each make
  // 9.
  kit::App app(9, argv, {.window = {.width = 40, .height = 30}});
  ASSERT_TRUE(app.ok()) << app.error();
  int ticks = 0, spaceTicks = 0, frames = 0;
  std::vector<double> times;
  app.timers().add(25, [&] {
    ++ticks;
    if (app.input().keyDown(kit::vk::Space)) ++spaceTicks;
  });
  app.onFrame([&] {
    times.push_back(app.nowMs());
    ++frames;
    // The tenth frame gives 200, which is 0xC8, the red value looked for in the screenshot.
    Uint8 shade = static_cast<Uint8>(frames * 20);
    app.window().clear({shade, 0, 0, 255});
  });
  EXPECT_EQ(app.run(), 0);
  EXPECT_EQ(frames, 10);
  EXPECT_EQ(times.front(), 0);
  // Frames start at 0 ms, so the tenth begins at 90; the timer's fourth tick, due at 100, is not
  // reached.
  EXPECT_EQ(times.back(), 90);
  EXPECT_EQ(ticks, 3);      // at 25, 50 and 75 ms
  EXPECT_EQ(spaceTicks, 1); // Space held in frames 2-4 (20-40 ms): the tick at 25
  kit::Image image = kit::loadImage(shot);
  ASSERT_EQ(image.width, 40) << kit::lastImageError();
  EXPECT_EQ(image.at(5, 5), 0xFFC80000u); // the tenth frame's shade
  fs::remove(script);
  fs::remove(shot);
}

TEST(App, CloseRequestEndsTheLoopEarlyUnlessRefused) {
  std::string script = temp("quit.txt");
  std::ofstream(script) << "3 quit\n6 quit\n";
  const char* argv[] = {"app", "--frames", "100", "--script", script.c_str()};
  kit::App app(5, argv, {.window = {.width = 8, .height = 8}});
  ASSERT_TRUE(app.ok()) << app.error();
  int asked = 0;
  // Refuses the first request, from frame 3, and accepts the second, from frame 6.
  app.onClose([&] { return ++asked == 2; });
  EXPECT_EQ(app.run(), 0);
  EXPECT_EQ(asked, 2);
  // Frames count from 0, so ending in frame 6 leaves seven counted, far short of the 100 allowed.
  EXPECT_EQ(app.frame(), 7);
  fs::remove(script);
}

TEST(App, OpenGLProgramsRenderOffscreen) {
  std::string shot = temp("gl.png");
  const char* argv[] = {"app", "--frames", "2", "--screenshot", shot.c_str()};
  kit::App app(5, argv, {.window = {.width = 32, .height = 16, .opengl = true}, .audio = false});
  ASSERT_TRUE(app.ok()) << app.error();
  EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
  using ClearColor = void (*)(float, float, float, float);
  using Clear = void (*)(unsigned);
  // Looked up at run time, which needs the context that constructing the app has created.
  auto clearColor = reinterpret_cast<ClearColor>(SDL_GL_GetProcAddress("glClearColor"));
  auto clear = reinterpret_cast<Clear>(SDL_GL_GetProcAddress("glClear"));
  ASSERT_TRUE(clearColor && clear);
  app.onFrame([&] {
    clearColor(0, 1, 0, 1);
    clear(0x4000); // GL_COLOR_BUFFER_BIT
  });
  EXPECT_EQ(app.run(), 0);
  kit::Image image = kit::loadImage(shot);
  ASSERT_EQ(image.width, 32) << kit::lastImageError();
  EXPECT_EQ(image.at(3, 3), 0xFF00FF00u);
  fs::remove(shot);
}

// Runs both drawing backends in a window three times the picture's size and in one that is no
// whole multiple of it; the screenshot must be 32x16 each time.
TEST(App, ScreenshotsStayAtThePicturesSizeInALargerWindow) {
  struct Case {
    bool opengl;
    const char* window;
  };
  for (Case c : {Case{false, "96x48"}, Case{true, "96x48"}, Case{false, "50x20"}, Case{true, "50x20"}}) {
    SCOPED_TRACE(std::string(c.opengl ? "OpenGL " : "renderer ") + c.window);
    std::string shot = temp("scaled.png");
    const char* argv[] = {"app", "--frames", "2", "--window", c.window, "--screenshot", shot.c_str()};
    kit::App app(7, argv, {.window = {.width = 32, .height = 16, .opengl = c.opengl}, .audio = false});
    ASSERT_TRUE(app.ok()) << app.error();
    int w = 0, h = 0;
    SDL_GetWindowSize(app.window().sdl(), &w, &h);
    EXPECT_EQ(std::to_string(w) + "x" + std::to_string(h), c.window);
    using ClearColor = void (*)(float, float, float, float);
    using Clear = void (*)(unsigned);
    using Scissor = void (*)(int, int, int, int);
    using Enable = void (*)(unsigned);
    app.onFrame([&] {
      if (c.opengl) {
        auto clearColor = reinterpret_cast<ClearColor>(SDL_GL_GetProcAddress("glClearColor"));
        auto clear = reinterpret_cast<Clear>(SDL_GL_GetProcAddress("glClear"));
        auto scissor = reinterpret_cast<Scissor>(SDL_GL_GetProcAddress("glScissor"));
        auto enable = reinterpret_cast<Enable>(SDL_GL_GetProcAddress("glEnable"));
        auto disable = reinterpret_cast<Enable>(SDL_GL_GetProcAddress("glDisable"));
        clearColor(0, 1, 0, 1);
        clear(0x4000); // GL_COLOR_BUFFER_BIT
        enable(0x0C11); // GL_SCISSOR_TEST, in the picture's own rows from the bottom
        // Limits the next clear to one pixel. Row 15 from the bottom of 16 is the top row, so this
        // is the same corner that the renderer branch draws at (31, 0).
        scissor(31, 15, 1, 1);
        clearColor(1, 0, 0, 1);
        clear(0x4000);
        // Left on, the scissor would also confine the next frame's green clear to that one pixel.
        disable(0x0C11);
      } else {
        app.window().clear({0, 255, 0, 255});
        SDL_SetRenderDrawColor(app.renderer(), 255, 0, 0, 255);
        SDL_RenderDrawPoint(app.renderer(), 31, 0);
      }
    });
    EXPECT_EQ(app.run(), 0);
    kit::Image image = kit::loadImage(shot);
    ASSERT_EQ(image.width, 32) << kit::lastImageError();
    ASSERT_EQ(image.height, 16);
    EXPECT_EQ(image.at(3, 3), 0xFF00FF00u);
    EXPECT_EQ(image.at(31, 0), 0xFFFF0000u) << "the top right corner";
    // Each case uses the same file name, so a leftover could pass for the next case's screenshot.
    fs::remove(shot);
  }
}

// The offscreen driver's swap leaves the window's back buffer as the blit made it, so what
// reaches the window can be read back: the picture twice its size, bars left and right.
TEST(App, OpenGLPictureIsBlitLetterboxedIntoTheWindow) {
  const char* argv[] = {"app", "--frames", "1", "--window", "80x32"};
  kit::App app(5, argv, {.window = {.width = 32, .height = 16, .opengl = true}, .audio = false});
  ASSERT_TRUE(app.ok()) << app.error();
  using ClearColor = void (*)(float, float, float, float);
  using Clear = void (*)(unsigned);
  using Scissor = void (*)(int, int, int, int);
  using Enable = void (*)(unsigned);
  using BindFramebuffer = void (*)(unsigned, unsigned);
  using ReadPixels = void (*)(int, int, int, int, unsigned, unsigned, void*);
  auto clearColor = reinterpret_cast<ClearColor>(SDL_GL_GetProcAddress("glClearColor"));
  auto clear = reinterpret_cast<Clear>(SDL_GL_GetProcAddress("glClear"));
  auto scissor = reinterpret_cast<Scissor>(SDL_GL_GetProcAddress("glScissor"));
  auto enable = reinterpret_cast<Enable>(SDL_GL_GetProcAddress("glEnable"));
  auto disable = reinterpret_cast<Enable>(SDL_GL_GetProcAddress("glDisable"));
  auto bind = reinterpret_cast<BindFramebuffer>(SDL_GL_GetProcAddress("glBindFramebuffer"));
  auto readPixels = reinterpret_cast<ReadPixels>(SDL_GL_GetProcAddress("glReadPixels"));
  app.onFrame([&] {
    clearColor(0, 0, 1, 1);
    clear(0x4000);
    enable(0x0C11);  // the picture's top left pixel red (rows count from the bottom)
    // Bottom row is 0, so row 15 is the top one of the 16.
    scissor(0, 15, 1, 1);
    clearColor(1, 0, 0, 1);
    clear(0x4000);
    disable(0x0C11);
  });
  EXPECT_EQ(app.run(), 0);
  // The picture's framebuffer may still be bound for reading, and reading it would show neither
  // scaling nor bars.
  bind(0x8CA8, 0);  // GL_READ_FRAMEBUFFER: the window's own
  std::vector<uint32_t> shown(80 * 32);
  // This format and type pack each pixel as 0xAARRGGBB in a uint32_t. A row takes 320 bytes, a
  // multiple of the default pack alignment of 4, so no padding comes between rows.
  readPixels(0, 0, 80, 32, 0x80E1, 0x8367, shown.data());  // GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV
  // Puts the reading side back to the picture, as it was for the program's own drawing.
  bind(0x8CA8, app.window().framebuffer());
  // Takes y from the top while the rows read start at the bottom: y = 0 is row 31. Alpha is masked
  // off, so bars and picture compare by colour alone.
  auto at = [&](int x, int y) { return shown[static_cast<size_t>(31 - y) * 80 + x] & 0xFFFFFFu; };
  // 32x16 twice in 80x32: 64x32 at x = 8.
  EXPECT_EQ(at(7, 16), 0u) << "the bar on the left";
  // The picture covers columns 8 to 71, so 7 and 72 are the nearest columns of the two bars.
  EXPECT_EQ(at(72, 16), 0u) << "the bar on the right";
  EXPECT_EQ(at(8, 0), 0xFF0000u) << "the red pixel, twice its size";
  EXPECT_EQ(at(9, 1), 0xFF0000u);
  // Columns 8 and 9 show the picture's first pixel, and 10 is where the blue second one begins.
  EXPECT_EQ(at(10, 0), 0x0000FFu);
  EXPECT_EQ(at(71, 31), 0x0000FFu);
}

TEST(App, BadOptionsLeaveTheAppNotOk) {
  const char* argv[] = {"app", "--frames", "many"};
  kit::App app(3, argv);
  EXPECT_FALSE(app.ok());
  EXPECT_NE(app.error().find("--frames"), std::string::npos);
  // Running an app that failed to start must be harmless and report the failure as an exit status.
  EXPECT_EQ(app.run(), 1);
}

// Sets an environment variable (or removes it, for nullptr) for one scope.
class ScopedEnv {
 public:
  // Keeps the name's pointer rather than a copy, so the name has to outlive the object; the tests
  // pass literals.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    // Copied before the variable is changed, since setenv or unsetenv may invalidate the pointer
    // getenv returned.
    if (old) saved_ = old;
    // Tells a variable that was set but empty from one that was not set, which saved_ alone could
    // not.
    had_ = old != nullptr;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_) setenv(name_, saved_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::string saved_;
  bool had_ = false;
};

TEST(App, WithoutADisplayItSaysSoInsteadOfRunningUnseen) {
  // SDL reads its driver hint from SDL_VIDEODRIVER, so that has to go as well: a driver asked for
  // by name makes initVideo() try it without a display.
  ScopedEnv noX("DISPLAY", nullptr), noWayland("WAYLAND_DISPLAY", nullptr), noDriver("SDL_VIDEODRIVER", nullptr);
  const char* argv[] = {"app", "--frames", "2"};
  // Capturing starts before the app is built, because the message is printed during construction.
  testing::internal::CaptureStderr();
  kit::App app(3, argv);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(app.ok());
  EXPECT_EQ(app.run(), 1);
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) EXPECT_NE(said.find(name), std::string::npos) << said;
  // One line means SDL was not even tried, as the display libraries would have added messages of
  // their own.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

} // namespace

namespace {

TEST(App, WithoutTheHarnessTheClockIsTheWallClock) {
  // The data folder takes the window's remembered size, which a run like this writes.
  const fs::path data = temp("wall_clock");
  fs::create_directories(data);
  const std::string dataDir = data.string();
  const fs::path cwd = fs::current_path(); // --data moves it
  const char* argv[] = {"app", "level2", "--data", dataDir.c_str()};
  // Held by pointer so that the test can destroy the app midway and then look at what closing it
  // wrote.
  auto owned = std::make_unique<kit::App>(4, argv, kit::AppOptions{.window = {.width = 8, .height = 8}});
  kit::App& app = *owned;
  ASSERT_TRUE(app.ok()) << app.error();
  EXPECT_FALSE(app.harness().virtualTime());
  // The --data option and its value are taken out; the plain argument stays, after the program's
  // name.
  EXPECT_EQ(app.options().args, (std::vector<std::string>{"app", "level2"}));
  std::vector<double> times;
  app.onFrame([&] {
    times.push_back(app.nowMs());
    if (times.size() == 3) app.quit();
  });
  EXPECT_EQ(app.run(), 0);
  ASSERT_EQ(times.size(), 3u);
  EXPECT_LT(times[0], times[1]); // frames are paced, so the wall clock has moved on
  EXPECT_LT(times[1], times[2]);
  // Destroying the app closes its window, and that is when the placement is saved.
  owned.reset();
  // Done before the folder is removed, so the process is not left standing in a deleted directory.
  fs::current_path(cwd);
  EXPECT_TRUE(fs::exists(data / "window.ini"));
  fs::remove_all(data);
}

} // namespace

namespace {

// Quitting inside the frame callback must still let that frame be completed and saved, although
// the run was meant to last 50.
TEST(App, QuittingEarlySavesTheFrameItQuitOn) {
  std::string shot = temp("early.png");
  const char* argv[] = {"app", "--frames", "50", "--screenshot", shot.c_str()};
  kit::App app(5, argv, {.window = {.width = 8, .height = 8}});
  ASSERT_TRUE(app.ok()) << app.error();
  app.onFrame([&] {
    // Frame 4 gives a red of 40, which is 0x28. A screenshot from frame 3 would show 0x1E instead.
    app.window().clear({static_cast<Uint8>(10 * app.frame()), 0, 0, 255});
    if (app.frame() == 4) app.quit();
  });
  EXPECT_EQ(app.run(), 0);
  kit::Image image = kit::loadImage(shot);
  ASSERT_FALSE(image.empty()) << kit::lastImageError();
  EXPECT_EQ(image.at(0, 0), 0xFF280000u);
  fs::remove(shot);
}

} // namespace

namespace {

TEST(App, SoftwareFramesBlitScaledToTheWindow) {
  std::string shot = temp("blit.png");
  const char* argv[] = {"app", "--frames", "1", "--screenshot", shot.c_str()};
  kit::App app(5, argv, {.window = {.width = 8, .height = 4}});
  ASSERT_TRUE(app.ok()) << app.error();
  // A 2 x 1 frame: left half green, right half blue once stretched.
  const uint32_t frame[2] = {0xFF00FF00, 0xFF0000FF};
  // The last argument is the row length in bytes: two pixels of four bytes each.
  app.onFrame([&] { EXPECT_TRUE(app.window().blit(frame, 2, 1, 8)); });
  EXPECT_EQ(app.run(), 0);
  kit::Image image = kit::loadImage(shot);
  ASSERT_EQ(image.width, 8);
  // Stretched to 8 columns, the colours meet at column 4; columns 1 and 6 are well clear of that
  // edge. Different rows are used to show that the single source row fills the height.
  EXPECT_EQ(image.at(1, 3), 0xFF00FF00u);
  EXPECT_EQ(image.at(6, 0), 0xFF0000FFu);
  // A null frame is refused before any texture is touched.
  EXPECT_FALSE(app.window().blit(nullptr, 2, 1, 8));
  fs::remove(shot);
}

} // namespace

namespace {

// Window::open() has to start SDL's video by itself here, as there is no App to do it first.
TEST(Window, OpenGLWindowWithoutTheAppStillFindsADriver) {
  kit::Window window;
  ASSERT_TRUE(window.open({.width = 16, .height = 8, .opengl = true})) << SDL_GetError();
  EXPECT_NE(window.glContext(), nullptr);
  // A window has either a context or a renderer, never both.
  EXPECT_EQ(window.renderer(), nullptr);
  auto clearColor = reinterpret_cast<void (*)(float, float, float, float)>(SDL_GL_GetProcAddress("glClearColor"));
  auto clear = reinterpret_cast<void (*)(unsigned)>(SDL_GL_GetProcAddress("glClear"));
  clearColor(0, 0, 1, 1);
  clear(0x4000);
  // Read before present(), since a swap may leave the back buffer's contents undefined.
  kit::Image image = kit::readGLPixels(16, 8);
  ASSERT_EQ(image.width, 16);
  EXPECT_EQ(image.at(15, 7), 0xFF0000FFu);
  window.present();
  window.close();
  EXPECT_FALSE(window.isOpen());
}

} // namespace

namespace {

// Each harness output onto a full disk (a link to /dev/full): the run ends early with status 1
// and the reason on stderr; the link is left as it was and no temporary is left beside it.
TEST(App, AHarnessOutputThatCannotBeWrittenEndsTheRunWithStatusOne) {
  const fs::path dir = temp("full");
  for (const char* option : {"--screenshot", "--record", "--state"}) {
    // Each option starts with an empty folder, so the entry count at the end speaks for that
    // option alone.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path full = dir / "out.txt";
    // Opening /dev/full for writing succeeds and the writes fail with "no space left", so the
    // failure comes during output rather than at the start.
    fs::create_symlink("/dev/full", full);
    const char* argv[] = {"app", "--frames", "50", "--frame-ms", "10", option, full.c_str()};
    testing::internal::CaptureStderr();
    int status = 0, frames = 0;
    {
      // The inner scope destroys the log and the app before stderr is collected and the folder
      // examined, so what they do on closing is included.
      kit::App app(7, argv, {.window = {.width = 8, .height = 8}, .audio = false});
      kit::StateLog state(app.options().state);
      app.onFrame([&] {
        ++frames;
        state.write("frame " + std::to_string(frames));
      });
      // An output may already fail while the app is being built; that counts as status 1 too.
      status = app.ok() ? app.run() : 1;
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1) << option;
    EXPECT_NE(err.find("No space left"), std::string::npos) << option << ": " << err;
    EXPECT_NE(err.find(full.string()), std::string::npos) << option << ": " << err;
    // The screenshot is written when the run finishes, so its failure can't cut the frames short.
    // The other two write as they go and must stop the run within two frames.
    if (std::string(option) != "--screenshot") {
      EXPECT_LT(frames, 3) << option << ": the run went on";
    }
    EXPECT_TRUE(fs::is_symlink(full));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << option;
    // The recorded failure outlives the app, so it is cleared; otherwise the next option, or a
    // later test, would start with it already set.
    kit::clearOutputFailure();
  }
  fs::remove_all(dir);
}

} // namespace
