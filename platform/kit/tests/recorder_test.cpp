// --record: the input a program receives comes out as a harness script, and that script
// played back gives the program the same input at the same frames.

#include <kit/app.h>
#include <kit/random.h>
#include <kit/recorder.h>
#include <kit/vkeys.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

#include "temp_dir_test.h"

namespace {

// The event type is passed in directly, and fields not set here stay zero. Recorder::line has to
// name the key from its scancode.
SDL_Event keyEvent(Uint32 type, SDL_Scancode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat;
  return e;
}

SDL_Event buttonEvent(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

TEST(Recorder, WritesEachInputEventAsAScriptLine) {
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 12;
  motion.motion.y = 34;
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -2;
  // Copied after wheel.y was set, so it starts from -2. The flipped direction turns both signs
  // when written: y becomes 2 and x becomes -1.
  SDL_Event flipped = wheel;
  flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  flipped.wheel.x = 1;
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The leading space and the # are there on purpose: the first must not be trimmed when the
  // script is read, and the second must not start a comment.
  std::strcpy(text.text.text, " Ж#1");
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_Event blur{};
  blur.type = SDL_WINDOWEVENT;
  blur.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_Event moved{};
  moved.type = SDL_WINDOWEVENT;
  moved.window.event = SDL_WINDOWEVENT_MOVED;

  // An empty string means that the event has no script form and is left out: an unknown key, a
  // button beyond the named ones, a window that only moved. A close request and SDL_QUIT both
  // become quit.
  const std::pair<SDL_Event, const char*> cases[] = {
      {keyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT), "7 keydown LEFT"},
      {keyEvent(SDL_KEYDOWN, SDL_SCANCODE_A, true), "7 keyrepeat A"},
      {keyEvent(SDL_KEYUP, SDL_SCANCODE_RSHIFT), "7 keyup RSHIFT"},
      {keyEvent(SDL_KEYDOWN, SDL_SCANCODE_COMMA), "7 keydown OEM_COMMA"},
      {keyEvent(SDL_KEYDOWN, SDL_SCANCODE_UNKNOWN), ""},
      {motion, "7 mousemove 12 34"},
      {buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 6), "7 mousedown right 5 6"},
      {buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_X2, 0, 0), "7 mouseup x2 0 0"},
      {buttonEvent(SDL_MOUSEBUTTONDOWN, 9, 0, 0), ""},
      {wheel, "7 wheel -2"},
      {flipped, "7 wheel 2 -1"},
      {text, "7 text  Ж#1"},
      {quit, "7 quit"},
      {close, "7 quit"},
      {blur, "7 focuslost"},
      {moved, ""},
  };
  for (const auto& [event, expected] : cases) EXPECT_EQ(kit::Recorder::line(7, event), expected);
  // Every line reads back as a script.
  std::string script;
  // The empty results are skipped, which leaves 13 of the 16 cases for the parser.
  for (const auto& [event, expected] : cases)
    if (*expected) script += std::string(expected) + "\n";
  kit::Script parsed = kit::Script::parse(script);
  ASSERT_EQ(parsed.events().size(), 13u);
  EXPECT_TRUE(parsed.events()[1].repeat);
  // Index 9 and not 11, because two of the cases before the text wrote no line.
  EXPECT_EQ(parsed.events()[9].text, " Ж#1");
}

// Runs a whole kit::App on given command-line options and returns what it saw as lines of text, so
// a recorded run and its replay can be compared as two lists.
class RecordReplayTest : public TempDirTest {
 protected:
  RecordReplayTest() : TempDirTest("kit_record") {}

  // Runs an app on the given options and lists the input it saw, frame by frame, and the
  // random numbers it drew.
  std::vector<std::string> run(std::vector<std::string> args) {
    std::vector<const char*> argv{"app"};
    // These pointers lead into the strings of args, which is a copy owned by this call and
    // outlives the App.
    for (const std::string& a : args) argv.push_back(a.c_str());
    kit::App app(static_cast<int>(argv.size()), argv.data(), {.window = {.width = 64, .height = 48}, .audio = false});
    EXPECT_TRUE(app.ok()) << app.error();
    std::vector<std::string> seen;
    app.input().onEvent = [&](const kit::InputEvent& e) {
      std::ostringstream line;
      // The frame number leads each line, so input that arrives one frame early or late makes the
      // lists differ.
      line << app.frame() << " " << static_cast<int>(e.type) << " vk" << e.vk << " r" << e.repeat << " " << e.x << ","
           << e.y << " b" << static_cast<int>(e.button) << " w" << e.wheelY << " c" << static_cast<uint32_t>(e.ch);
      seen.push_back(line.str());
    };
    app.onFrame([&] {
      // Drawing a number every tenth frame makes a wrong seed visible even when the input matches.
      if (app.frame() % 10 == 0) seen.push_back("random " + std::to_string(kit::random::next()));
      // Held keys are logged separately from events, because a key let go by a focus loss shows up
      // in the held state.
      if (app.input().keyDown(kit::vk::Up)) seen.push_back(std::to_string(app.frame()) + " up held");
    });
    app.onClose([&] {
      seen.push_back(std::to_string(app.frame()) + " closed");
      // Returning true lets the app close.
      return true;
    });
    app.run();
    return seen;
  }
};

TEST_F(RecordReplayTest, TheRecordingReplaysTheSameInputAtTheSameFrames) {
  std::ofstream(dir_ / "play.txt") << "1 keydown SPACE\n2 keyrepeat SPACE\n3 keyup SPACE\n4 click left 10 20\n"
                                      "6 mousemove 63 47\n7 wheel 3\n8 text Привет\n9 keydown LSHIFT\n"
                                      "10 mousedown right 1 2\n12 mouseup right\n13 keyup LSHIFT\n"
                                      "15 keydown UP\n15 mousedown left 3 3\n17 focuslost\n25 quit\n";
  const std::string recording = (dir_ / "recorded.txt").string();
  // Recorded in a window three times the picture's size: the positions are the picture's.
  auto original = run({"--script", (dir_ / "play.txt").string(), "--record", recording, "--window", "192x144"});
  // The first run was given no seed, so the one it used has to be read from the recording's first
  // line, which starts with "# seed" and the number.
  std::ifstream in(recording);
  std::string first;
  std::getline(in, first);
  std::istringstream words(first);
  std::string hash, seedWord, seed;
  words >> hash >> seedWord >> seed;
  ASSERT_EQ(seedWord, "seed");
  // No --window here, so the replay runs at the default size. The positions match only because the
  // recording holds picture coordinates and not those of the larger window.
  auto replayed = run({"--script", recording, "--seed", seed});
  // Two empty or very short lists would compare equal, so the length is checked before the
  // contents.
  ASSERT_GT(original.size(), 20u);
  EXPECT_EQ(replayed, original);
  EXPECT_EQ(original.back(), "25 closed");
  auto has = [&](const std::string& line) { return std::find(original.begin(), original.end(), line) != original.end(); };
  // UP goes down at frame 15 and the script never lets it go. The focus loss at 17 must do that,
  // so 16 is the last frame on which it is held.
  EXPECT_TRUE(has("16 up held"));
  EXPECT_FALSE(has("17 up held")) << "let go when the window lost the keyboard";
}

TEST_F(RecordReplayTest, ASessionCutShortEndsTheReplayThereToo) {
  std::ofstream(dir_ / "play.txt") << "3 key A\n";
  const std::string recording = (dir_ / "recorded.txt").string();
  auto original = run({"--script", (dir_ / "play.txt").string(), "--frames", "30", "--record", recording, "--seed", "5"});
  // Neither the played script nor these options name an end, so the replay can learn where to stop
  // only from the recording.
  auto replayed = run({"--script", recording, "--seed", "5"});
  // The replay runs the frames of the session and is closed on the next one.
  ASSERT_GE(replayed.size(), original.size() + 1);
  // The size check above keeps this range inside the list.
  EXPECT_EQ(std::vector<std::string>(replayed.begin(), replayed.begin() + original.size()), original);
  // Thirty frames are numbered 0 to 29, so the close comes on frame 30, before that frame can log
  // anything of its own.
  EXPECT_EQ(replayed[original.size()], "30 closed");
}

// A player's session: no script, so the virtual clock's steps are paced to the wall clock,
// and the window's size is remembered in the user folder (here the data folder).
TEST_F(RecordReplayTest, RecordingAPlayerRunsFixedStepsAtTheWallClocksPace) {
  const std::string recording = (dir_ / "rec.txt").string();
  // The count passed to App below has to match this list, seven entries with the program name.
  const char* argv[] = {"app", "--record", recording.c_str(), "--frame-ms", "20", "--data", dir_.c_str()};
  auto started = std::chrono::steady_clock::now();
  std::vector<double> times;
  const std::filesystem::path cwd = std::filesystem::current_path(); // --data moves it
  {
    // The inner block ends the App before the working directory is put back and the recording is
    // read.
    kit::App app(7, argv, {.window = {.width = 16, .height = 16}, .audio = false});
    ASSERT_TRUE(app.ok()) << app.error();
    EXPECT_TRUE(app.harness().recording());
    app.onFrame([&] {
      times.push_back(app.nowMs());
      // Frame 5 still counts as run, which gives six frames, 0 to 5, and the six times compared
      // below.
      if (app.frame() == 5) app.quit();
    });
    EXPECT_EQ(app.run(), 0);
  }
  std::filesystem::current_path(cwd);
  double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  EXPECT_EQ(times, (std::vector<double>{0, 20, 40, 60, 80, 100}));
  // Six frames have five steps of 20 ms between them, 100 ms in all, less 5 ms of slack. There is
  // no upper limit, so a slow machine does not fail the test.
  EXPECT_GE(elapsed, 95) << "six frames of 20 ms at the wall clock's pace";
  EXPECT_TRUE(std::filesystem::exists(dir_ / "window.ini"));
  std::ifstream in(recording);
  std::stringstream text;
  text << in.rdbuf();
  // rfind with position 0 looks only at the start of the text, so this is a prefix test.
  EXPECT_EQ(text.str().rfind("# seed ", 0), 0u) << text.str();
  // Quit is written for the frame after the last one, so a replay runs frame 5 in full before it
  // closes.
  EXPECT_NE(text.str().find("# the session ended after frame 5\n6 quit\n"), std::string::npos) << text.str();
}

TEST_F(RecordReplayTest, AnUnwritableRecordingIsAnError) {
  const char* argv[] = {"app", "--record", "/nonexistent/dir/rec.txt"};
  kit::App app(3, argv, {.audio = false});
  EXPECT_FALSE(app.ok());
  EXPECT_NE(app.error().find("--record"), std::string::npos);
}

TEST_F(RecordReplayTest, RecordingOverTheScriptItPlaysIsRefusedAndTheScriptKept) {
  const std::string script = (dir_ / "play.txt").string();
  std::ofstream(script) << "3 key A\n";
  // The extra dot names the same file with a different string, so comparing the two options as
  // text would not notice the clash.
  const std::string sameFile = (dir_ / "." / "play.txt").string();
  const char* argv[] = {"app", "--script", script.c_str(), "--record", sameFile.c_str()};
  kit::App app(5, argv, {.audio = false});
  EXPECT_FALSE(app.ok());
  EXPECT_NE(app.error().find("overwrite"), std::string::npos) << app.error();
  // The script is read back because opening it for writing would have emptied it, even if the app
  // then reported an error.
  std::ifstream in(script);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "3 key A");
}

} // namespace
