// The loop: init once, a fixed number of updates a second of the loop's clock, render once a
// frame, Quit, LastKey's life time.
#include <exgine/exgine.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// updatesAtRender holds the running update total as each frame is drawn, which shows how updates
// and frames interleave.
struct LoopRun {
  int inits = 0, updates = 0, renders = 0, releases = 0;
  std::vector<int> updatesAtRender;
};

std::vector<std::string> harnessArgs(std::vector<std::string> extra) {
  std::vector<std::string> args = {"looptest"};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

// The pointers borrow from args and the array ends with this function, so both are good only
// during the exInit call. The absolute log name bypasses the data folder.
exgine::Engine* makeEngine(const std::vector<std::string>& args) {
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  return exgine::exInit("/dev/null", 0, static_cast<int>(argv.size()), argv.data());
}

// The procedures keep a reference to run, so it must outlive MainLoop. eX is captured by value
// because the parameter itself is gone once wire returns.
void wire(exgine::Engine* eX, LoopRun& run) {
  eX->SetProc(exgine::PROC_INIT, [&, eX] {
    ++run.inits;
    eX->wnd()->SetMode(false, 160, 120, 32, 60);
  });
  eX->SetProc(exgine::PROC_UPDATE, [&] { ++run.updates; });
  eX->SetProc(exgine::PROC_RENDER, [&] {
    ++run.renders;
    run.updatesAtRender.push_back(run.updates);
  });
  eX->SetProc(exgine::PROC_FREE, [&] { ++run.releases; });
}

TEST(ExgineLoop, TwentyMillisecondFramesRunOneUpdateEach) {
  LoopRun run;
  exgine::Engine* eX = makeEngine(harnessArgs({"--frames", "10", "--frame-ms", "20"}));
  wire(eX, run);
  // 50 updates a second make one due every 20 ms, exactly one frame's step here.
  EXPECT_EQ(eX->MainLoop(50), 0);
  EXPECT_EQ(run.inits, 1);
  EXPECT_EQ(run.releases, 1);
  EXPECT_EQ(run.renders, 10);
  // Frame 0 is at time 0, before the first update is due.
  EXPECT_EQ(run.updatesAtRender, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(eX->render()->FPS(), 0); // less than a second of the loop's clock passed
  exgine::exFree();
}

TEST(ExgineLoop, UpdatesFollowTheClockNotTheFrames) {
  LoopRun run;
  // Frame 0 is at time 0, so the 61st frame is at 60 x 50 = 3000 ms, when 3 x 50 = 150 updates
  // have run.
  exgine::Engine* eX = makeEngine(harnessArgs({"--frames", "61", "--frame-ms", "50"}));
  wire(eX, run);
  EXPECT_EQ(eX->MainLoop(50), 0);
  EXPECT_EQ(run.renders, 61);
  EXPECT_EQ(run.updates, 150); // 3 seconds of the loop's clock
  EXPECT_EQ(eX->render()->FPS(), 20);
  exgine::exFree();
}

TEST(ExgineLoop, QuitEndsTheLoopWithNoFurtherUpdate) {
  LoopRun run;
  // A 100 ms frame has five updates due: none run in frame 0, five in frame 1, and the seventh
  // comes second in frame 2, with three more still due.
  exgine::Engine* eX = makeEngine(harnessArgs({"--frames", "100", "--frame-ms", "100"}));
  wire(eX, run);
  // Takes the place of wire's update procedure, so it has to count the updates itself.
  eX->SetProc(exgine::PROC_UPDATE, [&, eX] {
    if (++run.updates == 7) eX->Quit();
  });
  EXPECT_EQ(eX->MainLoop(50), 0);
  EXPECT_EQ(run.updates, 7);
  EXPECT_EQ(run.renders, 3); // the frame Quit was called in is still drawn
  exgine::exFree();
}

TEST(ExgineLoop, LastKeyLastsForTheNextUpdateOnly) {
  const auto script = std::filesystem::temp_directory_path() / ("exgine_keys_" + std::to_string(::getpid()));
  // The first number is the frame. With 20 ms frames, frame n runs the nth update, so SPACE at
  // frame 3 lands in keys[2] and RETURN at frame 6 in keys[5].
  std::ofstream(script) << "3 keydown SPACE\n4 keyup SPACE\n6 key RETURN\n";
  LoopRun run;
  exgine::Engine* eX = makeEngine(harnessArgs({"--frames", "9", "--frame-ms", "20", "--script", script.string()}));
  wire(eX, run);
  std::vector<int> keys;
  eX->SetProc(exgine::PROC_UPDATE, [&, eX] {
    keys.push_back(eX->input()->LastKey());
    // Reading the key does not use it up: a second read in the same update gives the same value.
    EXPECT_EQ(eX->input()->LastKey(), keys.back());
  });
  EXPECT_EQ(eX->MainLoop(50), 0);
  EXPECT_EQ(keys, (std::vector<int>{0, 0, 32, 0, 0, 13, 0, 0}));
  exgine::exFree();
  std::filesystem::remove(script);
}

TEST(ExgineLoop, MouseButtonIsDownWhileHeld) {
  const auto script = std::filesystem::temp_directory_path() / ("exgine_mouse_" + std::to_string(::getpid()));
  // Pressed at frame 2 and released at frame 4, the button is down for the second and third
  // updates only.
  std::ofstream(script) << "2 mousedown left 30 40\n4 mouseup left 30 40\n";
  LoopRun run;
  exgine::Engine* eX = makeEngine(harnessArgs({"--frames", "6", "--frame-ms", "20", "--script", script.string()}));
  wire(eX, run);
  std::vector<int> down;
  eX->SetProc(exgine::PROC_UPDATE, [&, eX] {
    // Recording the x position instead of true checks the pointer's place along with the button.
    down.push_back(eX->input()->Down(exgine::M_BTN_L) ? eX->input()->MouseX() : 0);
  });
  EXPECT_EQ(eX->MainLoop(50), 0);
  EXPECT_EQ(down, (std::vector<int>{0, 30, 30, 0, 0}));
  exgine::exFree();
  std::filesystem::remove(script);
}

// At the default frame step (60 frames, 50 updates a second) some frames run no update: a
// click of one frame, or a press and release in the same frame, must still be seen.
TEST(ExgineLoop, EveryShortClickIsSeenDownByAnUpdate) {
  const auto script = std::filesystem::temp_directory_path() / ("exgine_clicks_" + std::to_string(::getpid()));
  std::ofstream out(script);
  int clicks = 0;
  // Frames of 1000/60 ms and updates of 20 ms line up again every six frames. Steps of 11 move the
  // phase back by one each time, so six clicks meet all six phases.
  for (int f = 10; f < 70; f += 11, ++clicks) out << f << " click left 30 40\n"; // every phase of the step
  // Here the press and the release fall in the same frame, so the button is already up when that
  // frame's events are done.
  for (int f = 75; f < 135; f += 11, ++clicks) out << f << " mousedown left 30 40\n" << f << " mouseup left 30 40\n";
  // Closing flushes the script to disk before the engine is given its path.
  out.close();
  LoopRun run;
  exgine::Engine* eX = makeEngine(harnessArgs({"--frames", "150", "--script", script.string()}));
  wire(eX, run);
  int pressesSeen = 0;
  bool wasDown = false;
  eX->SetProc(exgine::PROC_UPDATE, [&, eX] {
    const bool down = eX->input()->Down(exgine::M_BTN_L);
    // Counts changes from up to down, so a click seen by two updates in a row counts once, and two
    // clicks with no release seen between them would come out one short.
    pressesSeen += down && !wasDown;
    wasDown = down;
  });
  EXPECT_EQ(eX->MainLoop(50), 0);
  EXPECT_EQ(pressesSeen, clicks);
  EXPECT_FALSE(wasDown) << "every release is seen too";
  exgine::exFree();
  std::filesystem::remove(script);
}

TEST(ExgineLoop, HelpAndUnknownOptionsEndBeforeInit) {
  LoopRun run;
  exgine::Engine* eX = makeEngine(harnessArgs({"--bogus"}));
  wire(eX, run);
  // An unknown option gives exit code 2, while asking for help gives 0.
  EXPECT_EQ(eX->MainLoop(50), 2);
  eX = makeEngine(harnessArgs({"--help"}));
  wire(eX, run);
  EXPECT_EQ(eX->MainLoop(50), 0);
  // Both engines share run, so this covers the two cases together.
  EXPECT_EQ(run.inits, 0);
  exgine::exFree();
}

} // namespace
