// The whole program under the harness: a scripted player scores, runs repeat exactly, the
// screen shows what it should, and start-up problems end cleanly.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path DataDir() {
  const char* root = std::getenv("VSK_DATA_ROOT");
  return root ? fs::path(root) / "balls" : fs::path();
}

// A file that cannot be opened reads as an empty string, so a run that wrote nothing shows up in
// the callers' checks.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A screenshot as rows of 0xAARRGGBB pixels. at masks off the alpha, so colours compare as plain
// RGB, and does not check its range: x and y must lie inside w and h.
struct Shot {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  uint32_t at(int x, int y) const { return px[size_t(y) * w + x] & 0xFFFFFF; }
};

// A missing or unreadable picture gives an empty Shot, so check its size before calling at. The
// conversion to ARGB8888 puts red in bits 16 to 23 whatever the file's own format.
Shot Load(const fs::path& file) {
  Shot s;
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return s;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  s.w = argb->w;
  s.h = argb->h;
  for (int y = 0; y < s.h; ++y) {
    // pitch counts bytes and may include padding, so each row is located separately.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
    s.px.insert(s.px.end(), row, row + s.w);
  }
  SDL_FreeSurface(argb);
  return s;
}

class BallsGame : public ::testing::Test {
 protected:
  // The process id and the test name keep tests running side by side out of one another's files.
  const fs::path work = fs::temp_directory_path() /
                        ("balls_game_" + std::to_string(::getpid()) + "_" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    // A fatal failure here makes the test framework skip the test body, so no program is started
    // with an empty data path.
    ASSERT_FALSE(DataDir().empty()) << "VSK_DATA_ROOT is not set";
    fs::remove_all(work);
    fs::create_directories(work);
  }
  void TearDown() override { fs::remove_all(work); }

  // Runs the program; returns its exit code. Output goes to out.txt.
  int Run(const std::string& args, const std::string& env = "") {
    // The shell takes env as a setting for this one command. out.txt is overwritten by each run,
    // so a test must read it before the next.
    const std::string command = env + " " + BALLS_PROGRAM + " " + args + " > " + (work / "out.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    // An end that was no normal exit becomes -1, a value none of the tests expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Writes the script file and returns the options, which the caller passes to Run. The temporary
  // stream closes at the end of its statement, so the script is complete before the program
  // starts. name keeps apart the files of several runs in one test.
  std::string Played(long frames, unsigned seed, const std::string& script, const std::string& name) {
    std::ofstream(work / (name + ".txt")) << script;
    return "--data " + DataDir().string() + " --seed " + std::to_string(seed) + " --frames " + std::to_string(frames) +
           " --script " + (work / (name + ".txt")).string() + " --screenshot " + (work / (name + ".png")).string() +
           " --state " + (work / (name + ".state")).string();
  }
};

// Holding the arrows down and to the left (a key event every other frame, as auto-repeat
// gives) herds the balls along the walls into the scoring corner; two clicks blow the ones
// left in the middle outwards.
std::string Herding(long from, long to) {
  // DOWN falls an even number of frames after from and LEFT an odd number, so they never share a
  // frame: Herding(40, 330) gives 40, 42, 44 and 41, 47, 53. Lines are grouped by kind, not sorted
  // by frame.
  std::string s;
  for (long f = from; f < to; f += 2) s += std::to_string(f) + " key DOWN\n";
  for (long f = from + 1; f < to; f += 6) s += std::to_string(f) + " key LEFT\n";
  s += "100 click left 300 150\n200 click left 250 400\n";
  return s;
}

TEST_F(BallsGame, AScriptedPlayerBringsBallsToTheArrowsAndScores) {
  ASSERT_EQ(Run(Played(330, 5, Herding(40, 330), "herd")), 0) << ReadAll(work / "out.txt");
  std::istringstream log(ReadAll(work / "herd.state"));
  std::string line, last;
  int seconds = 0;
  while (std::getline(log, line)) {
    ++seconds;
    last = line;
  }
  // 330 frames are 5.5 seconds, and the unfinished half second logs no line.
  EXPECT_EQ(seconds, 5) << "a line per second of game time (330 frames at 60 a second)";
  int second = 0, score = 0, gone = 0;
  ASSERT_EQ(std::sscanf(last.c_str(), "%d score %d gone %d", &second, &score, &gone), 3) << last;
  EXPECT_GT(score, 10);
  EXPECT_GT(gone, 10);
  EXPECT_LE(gone, 64);
  const Shot shot = Load(work / "herd.png");
  EXPECT_EQ(shot.w, 1034);
  EXPECT_EQ(shot.h, 778);
}

TEST_F(BallsGame, TheSameSeedAndScriptGiveTheSameScreen) {
  const std::string script = "20 click left 200 200\n30 key RIGHT\n31 key RIGHT\n40 click right 100 300\n";
  ASSERT_EQ(Run(Played(60, 9, script, "a")), 0) << ReadAll(work / "out.txt");
  ASSERT_EQ(Run(Played(60, 9, script, "b")), 0) << ReadAll(work / "out.txt");
  ASSERT_EQ(Run(Played(60, 10, script, "c")), 0) << ReadAll(work / "out.txt");
  const Shot a = Load(work / "a.png"), b = Load(work / "b.png"), c = Load(work / "c.png");
  // Two pictures that failed to load would also compare equal.
  ASSERT_FALSE(a.px.empty());
  EXPECT_TRUE(a.px == b.px);
  EXPECT_FALSE(a.px == c.px) << "another seed, other balls";
}

// Early on: the landscape, the pile of red balls leaving the corner, the instructions in white
// over their dark box, and the black margin.
TEST_F(BallsGame, TheScreenShowsLandscapeBallsAndTheOverlay) {
  // After 25 frames the overlay has used only about 100 of its 3000 time units, at 4 per tick, so
  // the text is still up.
  ASSERT_EQ(Run(Played(25, 2, "", "early")), 0) << ReadAll(work / "out.txt");
  const Shot s = Load(work / "early.png");
  ASSERT_EQ(s.w, 1034);
  int red = 0, green = 0, white = 0;
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) {
      const uint32_t p = s.at(x, y);
      const int r = p >> 16, g = (p >> 8) & 255, b = p & 255;
      if (r > 120 && g < 70 && b < 60) ++red;
      if (g > r + 20 && g > b + 40) ++green;
      if (y >= 290 && y < 420 && x >= 150 && x < 850 && r > 200 && g > 200 && b > 200) ++white;
    }
  EXPECT_GT(red, 500) << "balls";
  // 400000 is just over half of the 786432 pixels counted.
  EXPECT_GT(green, 400000) << "grass";
  EXPECT_GT(white, 300) << "the instructions";
  for (int y = 0; y < 778; y += 7) EXPECT_EQ(s.at(1028, y), 0u) << "the margin is black";
  for (int x = 0; x < 1034; x += 7) EXPECT_EQ(s.at(x, 773), 0u);
  // Inside the overlay's box the ground is darker than just outside it.
  const auto luma = [&](int x, int y) {
    const uint32_t p = s.at(x, y);
    return (p >> 16) + ((p >> 8) & 255) + (p & 255);
  };
  // Summing 240 columns evens out the ground's texture; row 440 lies in the box and row 460 below
  // it.
  long inside = 0, outside = 0;
  for (int x = 600; x < 840; ++x) {
    inside += luma(x, 440);
    outside += luma(x, 460);
  }
  EXPECT_LT(inside * 2, outside);
}

// The same run with a fire that emits nothing: what differs is the fire, bright and yellow
// (seed 3 has burning balls).
TEST_F(BallsGame, BurningBallsShowTheirFire) {
  const fs::path data = work / "data";
  fs::copy(DataDir(), data, fs::copy_options::recursive);
  std::string fire = ReadAll(data / "eXpendable.pee");
  // Two records of 264 bytes; the check also keeps the writes below inside the string.
  ASSERT_EQ(fire.size(), 528u);
  for (int i = 256; i < 260; ++i) fire[size_t(i)] = 0;  // the emitter's Rate
  std::ofstream(data / "eXpendable.pee", std::ios::binary) << fire;
  ASSERT_EQ(Run(Played(200, 3, "", "fire")), 0) << ReadAll(work / "out.txt");
  std::string noFire = Played(200, 3, "", "cold");
  // Played puts DataDir into the options, so the path is swapped here for the altered copy.
  noFire.replace(noFire.find(DataDir().string()), DataDir().string().size(), data.string());
  ASSERT_EQ(Run(noFire), 0) << ReadAll(work / "out.txt");
  const Shot hot = Load(work / "fire.png"), cold = Load(work / "cold.png");
  ASSERT_EQ(hot.px.size(), cold.px.size());
  int flames = 0;
  for (size_t i = 0; i < hot.px.size(); ++i) {
    const int dr = int((hot.px[i] >> 16) & 255) - int((cold.px[i] >> 16) & 255);
    const int dg = int((hot.px[i] >> 8) & 255) - int((cold.px[i] >> 8) & 255);
    // Green must rise by more than 40 without red falling, as added yellow light does; each such
    // pixel counts as 1.
    flames += dr >= 0 && dg > 40;
  }
  EXPECT_GT(flames, 200);
}

TEST_F(BallsGame, AMissingFileEndsStartUpWithTheErrorAndNoFrame) {
  const fs::path data = work / "data";
  fs::copy(DataDir(), data, fs::copy_options::recursive);
  fs::remove(data / "Hole.pee");
  const int code = Run("--data " + data.string() + " --frames 30 --screenshot " + (work / "x.png").string());
  const std::string out = ReadAll(work / "out.txt");
  EXPECT_EQ(code, 1) << out;
  EXPECT_NE(out.find("Hole.pee"), std::string::npos) << out;
  // Second case: five bytes instead of 528, with Hole.pee put back so that the short file alone
  // can stop the start-up.
  std::ofstream(data / "eXpendable.pee", std::ios::binary) << "short";
  fs::copy(DataDir() / "Hole.pee", data / "Hole.pee");
  EXPECT_EQ(Run("--data " + data.string() + " --frames 30"), 1);
  EXPECT_NE(ReadAll(work / "out.txt").find("eXpendable.pee"), std::string::npos);
}

TEST_F(BallsGame, WithoutADrawingDeviceThePlayerIsToldAndTheGameRunsBlind) {
  // The script still sends a key and a click, so input is exercised without a device as well.
  const int code = Run(Played(30, 1, "10 key LEFT\n12 click left 5 5\n", "blind"), "POWERD3D_DEVICE=none");
  const std::string out = ReadAll(work / "out.txt");
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find("drawing device cannot start"), std::string::npos) << out;
  const Shot s = Load(work / "blind.png");
  ASSERT_FALSE(s.px.empty());
  EXPECT_EQ(s.at(500, 400), 0u) << "nothing drawn";
}

TEST_F(BallsGame, HelpAndUnknownOptions) {
  EXPECT_EQ(Run("--help"), 0);
  EXPECT_NE(ReadAll(work / "out.txt").find("--state FILE"), std::string::npos);
  // Wrong usage ends with 2, apart from the 1 of a failed start-up; --frames is refused here for
  // want of its number.
  EXPECT_EQ(Run("--bogus"), 2);
  EXPECT_EQ(Run("--frames"), 2);
}

}  // namespace
