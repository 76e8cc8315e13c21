/*
 * Tests what lets a program run unattended and repeatably: command-line options, the state log,
 * input scripts, the frame clock, screenshots and seeded random numbers. Script::parse turns text
 * into events ordered by frame, ScriptPlayer::inject puts one frame's events into SDL's queue, and
 * kit::Input takes them from there. A Harness built from HarnessOptions seeds the random numbers,
 * settles the paths and counts frames until done(). The working directory, the random seed and the
 * output-failure flag outlive the objects that change them, so tests put them back or set them
 * anew where it matters.
 */
#include <kit/harness.h>
#include <kit/output_failure.h>
#include <kit/image.h>
#include <kit/input.h>
#include <kit/random.h>
#include <kit/state_log.h>
#include <kit/vkeys.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <fstream>

namespace {

using Kind = kit::ScriptEvent::Kind;

// Values are accepted both as the next word and after an equals sign. Words the harness does not
// know stay in args in their order, with the program name first, for the program to judge.
TEST(HarnessOptions, ParsesTheHarnessOptionsAndKeepsTheRest) {
  kit::HarnessOptions o = kit::parseHarnessOptions(
      {"prog", "--frames", "120", "-x", "--seed=42", "--screenshot", "out.png", "level3", "--script=s.txt",
       "--data", "/tmp", "--frame-ms", "20", "--other=1", "--state", "log.txt"});
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.screenshot, "out.png");
  EXPECT_EQ(o.script, "s.txt");
  EXPECT_EQ(o.dataDir, "/tmp");
  EXPECT_EQ(o.frameMs, 20.0);
  EXPECT_EQ(o.state, "log.txt");
  EXPECT_EQ(o.args, (std::vector<std::string>{"prog", "-x", "level3", "--other=1"}));
  EXPECT_TRUE(o.virtualTime());
  // A screenshot alone does not switch to the virtual clock.
  EXPECT_FALSE(kit::parseHarnessOptions({"prog", "--screenshot", "a.png"}).virtualTime());
  // The largest 32-bit seed; one more is among the bad values below.
  EXPECT_EQ(kit::parseHarnessOptions({"prog", "--seed", "4294967295"}).seed, 4294967295u);
}

TEST(HarnessOptions, WindowFullScreenAndRecordAreHarnessOptions) {
  kit::HarnessOptions o = kit::parseHarnessOptions(
      {"prog", "--window", "1280x720", "--fullscreen", "--record=rec.txt", "level3"});
  ASSERT_TRUE(o.window);
  EXPECT_EQ(o.window->width, 1280);
  EXPECT_EQ(o.window->height, 720);
  EXPECT_TRUE(o.fullscreen);
  EXPECT_EQ(o.record, "rec.txt");
  EXPECT_EQ(o.args, (std::vector<std::string>{"prog", "level3"}));
  // Recording runs the virtual clock at the player's pace: not a scripted run.
  EXPECT_TRUE(o.virtualTime());
  EXPECT_FALSE(o.scripted());
  EXPECT_EQ(kit::checkProgramArgs(o, "prog").value_or(-1), 2) << "level3 is still unknown";
  // Drops level3, the last word kept, so only the program name remains and the check passes.
  o.args.pop_back();
  EXPECT_FALSE(kit::checkProgramArgs(o, "prog"));
  EXPECT_FALSE(kit::parseHarnessOptions({"prog", "--window=800x600"}).fullscreen);
  // 0x600 has the right form but a width of zero. --fullscreen takes no value, while --record
  // needs one that is not empty.
  for (std::vector<std::string> bad : {std::vector<std::string>{"p", "--window", "800"}, {"p", "--window", "0x600"},
                                       {"p", "--window"}, {"p", "--fullscreen=yes"}, {"p", "--record"},
                                       {"p", "--record="}})
    EXPECT_THROW(kit::parseHarnessOptions(bad), kit::HarnessError) << bad[1];
}

TEST(HarnessOptions, BadValuesAreErrors) {
  // Numbers must be whole words in range: 5x has a letter left over, and 4294967296 is one more
  // than 32 bits hold.
  const std::vector<std::vector<std::string>> bad = {
      {"p", "--frames"},          {"p", "--frames", "ten"},   {"p", "--frames", "-1"},
      {"p", "--frames", "5x"},    {"p", "--seed", "4294967296"}, {"p", "--seed="},
      {"p", "--screenshot="},     {"p", "--frame-ms", "0"},  {"p", "--frame-ms", "fast"},
      {"p", "--data"},
  };
  for (const auto& args : bad) EXPECT_THROW(kit::parseHarnessOptions(args), kit::HarnessError) << args[1];
}

TEST(HarnessOptions, ProgramArgsAreCheckedForHelpAndUnknownWords) {
  struct Case {
    std::vector<std::string> args;
    // Nothing means the program should go on; 0 is the exit code after help and 2 the one after an
    // unknown word. The last case shows that help wins even when an unknown option comes before
    // it.
    std::optional<int> exit;
  };
  const Case cases[] = {
      {{"p"}, std::nullopt},
      {{"p", "--frames", "3", "--state", "s.txt"}, std::nullopt},
      {{"p", "--help"}, 0},
      {{"p", "-h"}, 0},
      {{"p", "--bogus"}, 2},
      {{"p", "level3"}, 2},
      {{"p", "--bogus", "--help"}, 0},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The last argument is the program's own usage text, which the help output must include.
    std::optional<int> exit = kit::checkProgramArgs(kit::parseHarnessOptions(c.args), "p", "  --extra X   a program option\n");
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exit, c.exit) << c.args.back();
    if (exit == 0) {
      EXPECT_NE(out.find("--extra X"), std::string::npos);
    }
    if (exit == 2) {
      // In each case that ends with 2 the unknown word comes right after the program name, hence
      // args[1].
      EXPECT_NE(err.find("unknown option '" + c.args[1] + "'"), std::string::npos) << err;
    }
  }
}

TEST(HarnessOptions, ACommandLineWithABadValueGivesTheUsageAndTwo) {
  const char* const bad[] = {"p", "--frames", "many"};
  const char* const good[] = {"p", "--frames", "2"};
  testing::internal::CaptureStderr();
  // This overload takes the raw argc and argv and does the parsing itself, so a bad value comes
  // back as exit code 2 with the usage on stderr and not as an exception.
  EXPECT_EQ(kit::checkProgramArgs(3, bad, "p"), 2);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("--frames"), std::string::npos) << err;
  EXPECT_NE(err.find("usage: p"), std::string::npos) << err;
  EXPECT_EQ(kit::checkProgramArgs(3, good, "p"), std::nullopt);
}

TEST(StateLog, WritesLinesAndChangesOnly) {
  std::string path = testing::TempDir() + "state_log_test.txt";
  {
    // The inner scope ends the log before the file is read, so nothing it wrote is still held
    // back.
    kit::StateLog log(path);
    ASSERT_TRUE(log.enabled());
    log.write("screen menu");
    log.writeOnChange("score", "score 0");
    log.writeOnChange("score", "score 0");
    log.writeOnChange("level", "level 1");
    // The last text is remembered for each key: the level line in between does not make score 0
    // new again, but score 5 is. Plain write() compares nothing, so screen menu appears twice in
    // the result.
    log.writeOnChange("score", "score 5");
    log.write("screen menu");
  }
  std::ifstream in(path);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(all, "screen menu\nscore 0\nlevel 1\nscore 5\nscreen menu\n");
  kit::StateLog off;
  EXPECT_FALSE(off.enabled());
  off.write("nothing");
  testing::internal::CaptureStderr();
  kit::StateLog unwritable("/nonexistent-dir/state.txt");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write the state log"), std::string::npos);
  EXPECT_FALSE(unwritable.enabled());
  EXPECT_TRUE(kit::outputFailed());
  // The failure flag outlives the log that raised it and would otherwise still be set for later
  // tests.
  kit::clearOutputFailure();
  std::remove(path.c_str());
}

TEST(Script, ParsesEveryEvent) {
  kit::Script s = kit::Script::parse(
      "# a comment\n"
      "\n"
      "10 keydown LEFT\r\n"
      "  12 keyup 0x25   # trailing comment\n"
      "3 mousemove 100 200\n"
      "4 mousedown left\n"
      "5 mouseup right 7 8\n"
      "6 wheel -2\n"
      "6 wheel 1 3\n"
      "7 text Привет #1 мир\n"
      "8 key a\n"
      "9 click middle 30 40\n"
      "20 quit\n");
  const auto& e = s.events();
  // Eleven script lines give thirteen events, because key and click each become a press and a
  // release one frame later.
  ASSERT_EQ(e.size(), 13u);
  // Sorted by frame, file order within a frame.
  EXPECT_EQ(e[0].frame, 3);
  EXPECT_EQ(e[0].kind, Kind::MouseMove);
  EXPECT_EQ(e[0].x, 100);
  EXPECT_EQ(e[0].y, 200);
  EXPECT_EQ(e[1].kind, Kind::MouseDown);
  EXPECT_EQ(e[1].button, SDL_BUTTON_LEFT);
  EXPECT_FALSE(e[1].hasPosition);
  EXPECT_EQ(e[2].kind, Kind::MouseUp);
  EXPECT_EQ(e[2].button, SDL_BUTTON_RIGHT);
  EXPECT_TRUE(e[2].hasPosition);
  EXPECT_EQ(e[3].wheelY, -2);
  // The vertical amount comes first and the horizontal one second, so wheel 1 3 has a wheelX of 3.
  EXPECT_EQ(e[4].wheelX, 3);
  EXPECT_EQ(e[5].kind, Kind::Text);
  // For text the rest of the line is taken as it stands, so a # in it does not start a comment as
  // it does after other events.
  EXPECT_EQ(e[5].text, "Привет #1 мир");
  EXPECT_EQ(e[6].kind, Kind::KeyDown); // key a: down at 8, up at 9
  EXPECT_EQ(e[6].vk, 'A');
  EXPECT_EQ(e[7].frame, 9);
  EXPECT_EQ(e[7].kind, Kind::KeyUp);
  // Frame 9 holds the release of key A and the click's press; the key stands earlier in the file,
  // so its release comes first.
  EXPECT_EQ(e[8].frame, 9);
  EXPECT_EQ(e[8].kind, Kind::MouseDown);
  EXPECT_EQ(e[8].button, SDL_BUTTON_MIDDLE);
  EXPECT_EQ(e[9].frame, 10);
  // The script line ends in a carriage return and a line feed; the return must not become part of
  // the key's name.
  EXPECT_EQ(e[9].vk, kit::vk::Left);
  EXPECT_EQ(e[10].frame, 10);
  EXPECT_EQ(e[10].kind, Kind::MouseUp);
  EXPECT_EQ(e[11].kind, Kind::KeyUp);
  // Comment and blank lines are counted, so the number matches what an editor shows.
  EXPECT_EQ(e[11].line, 4);
  EXPECT_EQ(e[12].kind, Kind::Quit);
  EXPECT_EQ(s.at(6).size(), 2u);
  EXPECT_EQ(s.at(11).size(), 0u);
  EXPECT_EQ(s.lastFrame(), 20);
}

TEST(Script, MistakesNameTheirLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"1 keydown\n", "line 1"},
      {"\n\n1 keydown NOPE\n", "line 3: unknown key 'NOPE'"},
      {"x keydown A\n", "bad frame number"},
      {"-1 keydown A\n", "bad frame number"},
      {"9223372036854775807 key A\n", "bad frame number"},  // no frame after it for the release
      {"1099511627776 quit\n", "bad frame number"},        // past the longest run --frames allows
      {"1 mousemove 10\n", "wrong number"},
      {"1 mousemove 10 y\n", "bad y"},
      {"1 mousedown thumb\n", "unknown button"},
      {"1 click left\n", "wrong number"},
      {"1 mousedown left 5\n", "wrong number"},
      {"1 text\n", "needs the characters"},
      {"1 fly away\n", "unknown event 'fly'"},
      {"1 keydown LBUTTON\n", "no key makes"},
      {"7\n", "expected"},
  };
  // Each message is only searched for the given part, so the wording around it may change freely.
  for (auto [text, message] : cases) {
    try {
      kit::Script::parse(text);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const kit::HarnessError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(kit::Script::load("/no/such/script.txt"), kit::HarnessError);
}

// A folder is no script (it read as an empty one).
TEST(Script, AFolderIsRefused) {
  try {
    kit::Script::load(testing::TempDir());
    ADD_FAILURE() << "a folder was read as a script";
  } catch (const kit::HarnessError& e) {
    EXPECT_NE(std::string(e.what()).find("folder"), std::string::npos) << e.what();
  }
}

// SDL's queue takes 65,535 events: a frame that would hold more is refused with the line that
// goes past the limit (before, the rest were dropped without a word). A click and a key count
// their release in the next frame; a button with a position counts its move.
TEST(Script, AFrameWithMoreEventsThanTheQueueTakesIsRefusedWithItsLine) {
  const int limit = kit::kMaxScriptEventsPerFrame;
  std::string full;
  // Each of these lines makes exactly one event, so frame 5 is full after limit lines and the line
  // count equals the event count.
  for (int i = 0; i < limit; ++i) full += "5 mousemove 1 2\n";
  EXPECT_EQ(kit::Script::parse(full).at(5).size(), static_cast<size_t>(limit));
  struct Case {
    std::string extra;
    int line;
  };
  // The key at frame 4 overfills frame 5 with its release, and the error names the key's line. In
  // the last case the move belongs to frame 3 and takes no room, so the line after it is the one
  // refused.
  for (const Case& c : {Case{"5 wheel 1\n", limit + 1}, Case{"# a comment\n4 key A\n", limit + 2},
                        Case{"3 mousemove 0 0\n5 mouseup left\n", limit + 2}}) {
    try {
      kit::Script::parse(full + c.extra);
      ADD_FAILURE() << "accepted: " << c.extra;
    } catch (const kit::HarnessError& e) {
      EXPECT_NE(std::string(e.what()).find("line " + std::to_string(c.line) + ": frame 5"), std::string::npos) << e.what();
    }
  }
  // Frame 5 is only about half full here, so the release that a click at frame 4 adds to it fits.
  std::string half(full.begin(), full.begin() + static_cast<long>(full.size() / 2));
  EXPECT_NO_THROW(kit::Script::parse(half + "4 click left 1 2\n"));
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// The events are read again from the text when their frame comes: a script costs about its own
// size (before, about eight times it).
TEST(Script, MemoryStaysNearTheScriptsSize) {
  std::string text;
  for (int frame = 0; text.size() < (8u << 20); ++frame)
    text += std::to_string(frame) + " key A\n" + std::to_string(frame) + " mousemove 100 200\n";
  // The bytes in use on the heap before and after parsing differ by what the script keeps. The
  // sanitizers bring their own allocator, which these figures do not cover, so the test is left
  // out under them.
  const size_t before = mallinfo2().uordblks;
  kit::Script script = kit::Script::parse(text);
  const size_t used = mallinfo2().uordblks - before;
  // The limit is two and a half times the text, so one whole copy of it fits but a full event
  // record for each short line would not.
  EXPECT_LT(used, text.size() * 5 / 2) << used << " bytes for a script of " << text.size();
  EXPECT_EQ(script.at(3).size(), 3u); // the release of frame 2's key, frame 3's key and move
}
#endif

// The injected events reach a program through SDL's queue, as real ones do.
class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("t", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  // Plays one frame in the order a program's loop needs: beginFrame first, to clear the presses
  // and releases of the frame before, then the injected events, then the queue until it is empty.
  // Clearing after the events were handled would wipe what the test is about to look at.
  void frame(kit::ScriptPlayer& player, long n) {
    input_.beginFrame();
    player.inject(n);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) quit_ = true;
      input_.handle(e);
    }
  }
  SDL_Window* window_ = nullptr;
  kit::Input input_{1251};
  bool quit_ = false;
};

TEST_F(PlayerTest, ScriptDrivesInput) {
  kit::ScriptPlayer player(kit::Script::parse(
      "0 keydown LSHIFT\n0 key F1\n1 mousemove 10 20\n1 mousedown left\n2 mouseup left 30 40\n"
      "2 wheel 3\n3 text Жук and a long text that needs more than one SDL text event\n4 keyup LSHIFT\n5 quit\n"));
  player.setWindow(window_);
  frame(player, 0);
  EXPECT_TRUE(input_.keyDown(kit::vk::Shift));
  EXPECT_TRUE(input_.keyPressed(kit::vk::F1));
  ASSERT_GE(input_.events().size(), 2u);
  // The first event is the shift key and the second F1, which must carry the shift still held from
  // the script's first line.
  EXPECT_TRUE(input_.events()[1].mods & KMOD_LSHIFT);
  frame(player, 1);
  // The script has only key F1 at frame 0; its release is added by the parser for frame 1.
  EXPECT_TRUE(input_.keyReleased(kit::vk::F1));
  EXPECT_EQ(input_.mouseX(), 10);
  EXPECT_TRUE(input_.mousePressed(kit::MouseButton::Left));
  frame(player, 2);
  EXPECT_TRUE(input_.mouseReleased(kit::MouseButton::Left));
  // A button event with a position moves the pointer there too, without a mousemove of its own.
  EXPECT_EQ(input_.mouseX(), 30);
  EXPECT_EQ(input_.mouseY(), 40);
  EXPECT_EQ(input_.wheelY(), 3);
  frame(player, 3);
  // An SDL text event holds 31 bytes and a terminator, so the text arrives in several events and
  // Input joins them again.
  EXPECT_EQ(input_.textUtf8(), "Жук and a long text that needs more than one SDL text event");
  // The three Cyrillic letters take six bytes in UTF-8 but one each in Windows-1251, the code page
  // the fixture gives to Input.
  EXPECT_EQ(input_.textBytes().substr(0, 3), "\xc6\xf3\xea");
  frame(player, 4);
  EXPECT_FALSE(input_.shift());
  EXPECT_FALSE(quit_);
  frame(player, 5);
  EXPECT_TRUE(quit_);
}

// Bytes that are not UTF-8 (a run of continuation bytes longer than one event) are still
// typed, all of them, in pieces of whole events.
TEST_F(PlayerTest, MalformedTextIsTypedWhole) {
  const std::string text = "a" + std::string(40, '\x80');
  kit::ScriptPlayer player(kit::Script::parse("0 text " + text + "\n"));
  player.setWindow(window_);
  // The text is 41 bytes and an event holds at most 31, so two events are the fewest that can
  // carry it, for example 31 and 10.
  EXPECT_EQ(player.inject(0), 2);
  std::string typed;
  SDL_Event e;
  while (SDL_PollEvent(&e))
    if (e.type == SDL_TEXTINPUT) typed += e.text.text;
  EXPECT_EQ(typed, text);
}

// Moves across the whole coordinate range report the relative motion SDL can hold.
TEST_F(PlayerTest, RelativeMotionIsClampedToItsRange) {
  // The second move covers -2147483648 - 2147483647 = -4294967295, which does not fit in 32 bits
  // and must be reported as INT32_MIN, not wrapped round to 1.
  kit::ScriptPlayer player(kit::Script::parse("0 mousemove 2147483647 0\n1 mousemove -2147483648 0\n"));
  player.setWindow(window_);
  std::vector<int> xrel;
  for (long frame : {0L, 1L}) {
    player.inject(frame);
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_MOUSEMOTION) xrel.push_back(e.motion.xrel);
  }
  EXPECT_EQ(xrel, (std::vector<int>{INT32_MAX, INT32_MIN}));
}

TEST(Harness, FramesSeedAndVirtualClock) {
  kit::HarnessOptions options;
  options.frames = 3;
  options.seed = 99;
  options.frameMs = 10;
  kit::Harness harness(options);
  // Drawn before the test seeds anything itself, so an equal number after seed(99) proves that the
  // Harness applied its seed.
  int first = kit::random::integer(1000000);
  kit::random::seed(99);
  EXPECT_EQ(kit::random::integer(1000000), first);
  EXPECT_TRUE(harness.virtualTime());
  EXPECT_EQ(harness.nowMs(), 0);
  EXPECT_FALSE(harness.isLastFrame());
  harness.nextFrame();
  harness.nextFrame();
  // The virtual clock moves only with the frames: two steps of 10 ms make 20, however long the
  // test takes.
  EXPECT_EQ(harness.nowMs(), 20);
  // With three frames the numbers run 0, 1, 2. After two steps frame 2 is current, which is the
  // last but not yet finished; the third step ends the run.
  EXPECT_TRUE(harness.isLastFrame());
  EXPECT_FALSE(harness.done());
  harness.nextFrame();
  EXPECT_TRUE(harness.done());
}

TEST(Harness, ScreenshotFromPixelsOnTheLastFrame) {
  std::string path = testing::TempDir() + "kit_harness_" + std::to_string(getpid()) + ".png";
  kit::HarnessOptions options;
  options.frames = 2;
  options.screenshot = path;
  kit::Harness harness(options);
  uint32_t pixels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF};
  // The last argument is the row length in bytes: two pixels of four bytes each.
  harness.endFrame(pixels, 2, 2, 8);
  EXPECT_FALSE(std::ifstream(path).good()); // not the last frame yet
  harness.nextFrame();
  // One pixel changes between the frames, so the file can only match if it was taken from the last
  // one.
  pixels[0] = 0xFF123456;
  harness.endFrame(pixels, 2, 2, 8);
  EXPECT_TRUE(harness.screenshotOk());
  kit::Image image = kit::loadImage(path);
  ASSERT_EQ(image.width, 2);
  // The fourth pixel is half transparent, so this also shows that alpha comes through the PNG
  // unchanged.
  EXPECT_EQ(image.pixels, std::vector<uint32_t>(pixels, pixels + 4));
  std::remove(path.c_str());
}

TEST(Random, RangesAndRepeatability) {
  kit::random::seed(5);
  std::vector<int> a;
  for (int i = 0; i < 100; ++i) a.push_back(kit::random::integer(6));
  kit::random::seed(5);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(kit::random::integer(6), a[i]);
  bool seen[6] = {};
  for (int v : a) {
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 6);
    seen[v] = true;
  }
  // With the seed fixed the hundred draws are the same on each run, so this cannot fail by chance
  // now and then.
  for (bool s : seen) EXPECT_TRUE(s);
  for (int i = 0; i < 1000; ++i) {
    // The bounds are given in reverse on purpose: either order must work, and both ends belong to
    // the range.
    int r = kit::random::range(3, -2);
    ASSERT_GE(r, -2);
    ASSERT_LE(r, 3);
    double d = kit::random::real();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
  }
  // With no values to choose from the answer is 0.
  EXPECT_EQ(kit::random::integer(0), 0);
  EXPECT_EQ(kit::random::integer(-4), 0);
  EXPECT_EQ(kit::random::range(7, 7), 7);
  // The full range has 2^32 values, one more than 32 bits can count. Whatever comes back is in
  // range, so the call only has to return.
  int extremes = kit::random::range(INT32_MIN, INT32_MAX);
  (void)extremes;
  EXPECT_FALSE(kit::random::chance(0.0));
  EXPECT_TRUE(kit::random::chance(1.0));
}

} // namespace

namespace {

TEST(Harness, DataDirectoryBecomesTheWorkingDirectory) {
  namespace fs = std::filesystem;
  fs::path old = fs::current_path();
  fs::path data = fs::temp_directory_path() / ("kit_data_" + std::to_string(getpid()));
  fs::create_directories(data);
  // Moves to the parent of the data folder, so that its bare name below is a valid relative path.
  fs::current_path(fs::temp_directory_path());
  kit::HarnessOptions options;
  options.dataDir = data.filename();      // relative to where the program started
  options.screenshot = "relative.png";    // means the start directory too, not the data one
  kit::Harness harness(options);
  EXPECT_EQ(fs::current_path(), data);
  EXPECT_EQ(harness.options().dataDir, data);
  // Relative paths are settled before the working directory changes; otherwise the picture would
  // land in the data folder.
  EXPECT_EQ(harness.options().screenshot, fs::temp_directory_path() / "relative.png");
  // The old directory is restored before the data folder is deleted, so later tests do not run in
  // one that no longer exists.
  fs::current_path(old);
  fs::remove_all(data);
  options.dataDir = data / "missing";
  // Braces are needed: as a statement, kit::Harness(options) would declare a new variable named
  // options and leave the given ones unused.
  EXPECT_THROW(kit::Harness{options}, kit::HarnessError);
}

TEST(Harness, AScreenshotInAFolderThatIsNotThereIsRefusedAndNothingMade) {
  namespace fs = std::filesystem;
  const fs::path missing = fs::temp_directory_path() / ("kit_no_folder_" + std::to_string(getpid()));
  kit::HarnessOptions options;
  options.screenshot = missing / "shot.png";
  try {
    // The refusal must come from the constructor, before a frame has run, and not when the picture
    // is due at the end.
    kit::Harness harness(options);
    ADD_FAILURE() << "accepted " << options.screenshot;
  } catch (const kit::HarnessError& e) {
    EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
  }
  EXPECT_FALSE(fs::exists(missing));
}

} // namespace
