// The demo under the harness: a scripted run that clicks through the panel, ends cleanly and
// leaves a screenshot that is a picture, not a blank.
#include <gtest/gtest.h>

#ifndef DEMO_SUITE
#define DEMO_SUITE Demo
#endif
#define DEMO_STRINGIFY(x) #x
#define DEMO_NAME(x) DEMO_STRINGIFY(x)
#define DEMO_SUITE_NAME DEMO_NAME(DEMO_SUITE)
#define DEMO_JOIN2(a, b) a##b
#define DEMO_JOIN(a, b) DEMO_JOIN2(a, b)
#define ScriptedDemo DEMO_JOIN(DEMO_SUITE, Scripted) // names differ between the two programs

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <set>
#include <vector>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

int run(const std::string& args) {
  std::string command = std::string("cd '") + DEMO_DATA + "' && '" + DEMO_BINARY + "' " + args;
  return std::system(command.c_str());
}

TEST(DEMO_SUITE, ScriptedRunClicksThePanelAndSavesAScreenshot) {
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

  // Virtual time drives everything shown, the edit caret's blink included: a second run of the
  // same script and seed gives the same picture.
  fs::path again = dir / "again.png";
  ASSERT_EQ(run("--frames 70 --seed 3 --script '" + script.string() + "' --screenshot '" + again.string() + "'"), 0);
  auto bytes = [](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(bytes(shot), bytes(again));
  fs::remove_all(dir);
}

// A scripted run with a state log: the log's lines, or none if the run failed.
class ScriptedDemo : public ::testing::Test {
protected:
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }

  std::vector<std::string> play(const std::string& script, int frames) {
    std::ofstream(dir / "script.txt") << script;
    std::string args = "--frames " + std::to_string(frames) + " --seed 1 --script '" + (dir / "script.txt").string() +
                       "' --state '" + (dir / "state.txt").string() + "' --screenshot '" + (dir / "shot.png").string() + "'";
    std::vector<std::string> lines;
    if (run(args) != 0)
      return lines;
    std::ifstream in(dir / "state.txt");
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
    return lines;
  }
  static long count(const std::vector<std::string>& lines, const std::string& prefix) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  }

  const fs::path dir = fs::temp_directory_path() /
                       ("vsk-demo-" + std::to_string(::getpid()) + "-" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

// The list (id 2) takes the arrows while it has the keyboard; a click on the playfield gives
// them back to the ship.
TEST_F(ScriptedDemo, ArrowsFlyTheShipOnlyWhileNoControlHasTheKeyboard) {
  auto lines = play("2 keydown RIGHT\n8 keyup RIGHT\n"
                    "12 click left 430 142\n"              // the list: "Ember"
                    "16 keydown DOWN\n18 keyup DOWN\n"     // the list: "Moss"
                    "22 click left 200 200\n"
                    "26 keydown DOWN\n30 keyup DOWN\n",
                    34);
  ASSERT_FALSE(lines.empty());
  auto focused = std::find(lines.begin(), lines.end(), "focus 2");
  ASSERT_NE(focused, lines.end());
  auto released = std::find(focused, lines.end(), "focus 0");
  ASSERT_NE(released, lines.end());
  EXPECT_GE(count({lines.begin(), focused}, "ship "), 2) << "the ship flew right";
  EXPECT_EQ(count({focused, released}, "ship "), 0) << "the ship kept still while the list had the arrows";
  EXPECT_EQ(count({focused, released}, "colour 2"), 1);
  EXPECT_GE(count({released, lines.end()}, "ship "), 2) << "moved by the click, then flown down";
}

// Pressing on one thing and releasing on another is no click: neither the playfield nor
// "Reset ship" acts.
TEST_F(ScriptedDemo, AClickActsOnlyWhereItWasPressed) {
  auto lines = play("2 mousedown left 200 200\n4 mouseup left 450 370\n"  // field, then Reset
                    "8 mousedown left 450 370\n10 mouseup left 200 200\n" // Reset, then field
                    "14 click left 450 370\n",                              // Reset itself
                    18);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(count(lines, "reset"), 1);
  EXPECT_EQ(count(lines, "ship "), 1) << "the ship never left its start";
}

TEST_F(ScriptedDemo, SoundEffectsOffSilencesTheCheckBoxesToo) {
  auto lines = play("2 click left 420 272\n"  // "Spin the gem": a toggle sound
                    "6 click left 420 298\n"  // "Sound effects" off: silent
                    "10 click left 420 272\n" // silent
                    "14 click left 420 298\n", // on again: a toggle sound
                    18);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(count(lines, "sound toggle"), 2);
}

TEST_F(ScriptedDemo, TheTypedPilotNameIsReadBack) {
  auto lines = play("2 click left 450 76\n4 key BACK\n5 key BACK\n6 key BACK\n8 text Maverick\n", 12);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "pilot Maverick"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "pilot Ace"), lines.end()) << "the name it starts with";
}

// The demo keeps its texts in UTF-8 by a call: a typed Cyrillic name arrives whole and
// Backspace takes a whole character.
TEST_F(ScriptedDemo, ATypedNameStaysUtf8) {
  auto lines = play("2 click left 450 76\n4 key BACK\n5 key BACK\n6 key BACK\n8 text Иван\n10 key BACK\n", 14);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "pilot Иван"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "pilot Ива"), lines.end());
}

// A session recorded while a script plays it, then replayed from the recording alone: the
// same log and the same last picture.
TEST_F(ScriptedDemo, ARecordedSessionReplaysToTheSameLogAndLastPicture) {
  const std::string recording = (dir / "recording.txt").string();
  std::ofstream(dir / "script.txt") << "2 keydown RIGHT\n9 keyup RIGHT\n12 click left 430 142\n16 key DOWN\n"
                                       "20 click left 450 76\n22 key BACK\n24 text Ivo\n27 wheel -1\n"
                                       "30 mousemove 200 210\n";
  auto session = [&](const std::string& name, const std::string& input) {
    std::string args = "--frames 36 --seed 5 --script '" + input + "' --state '" + (dir / (name + ".txt")).string() +
                       "' --screenshot '" + (dir / (name + ".png")).string() + "'";
    if (name == "original") args += " --record '" + recording + "'";
    return run(args);
  };
  ASSERT_EQ(session("original", (dir / "script.txt").string()), 0);
  ASSERT_EQ(session("replay", recording), 0);
  auto bytes = [](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_NE(bytes(dir / "original.txt").find("pilot AcIvo"), std::string::npos) << "the session did something";
  EXPECT_EQ(bytes(dir / "replay.txt"), bytes(dir / "original.txt"));
  EXPECT_FALSE(bytes(dir / "original.png").empty());
  EXPECT_TRUE(bytes(dir / "replay.png") == bytes(dir / "original.png")) << "the last pictures differ";
  EXPECT_NE(bytes(recording).find("24 text Ivo"), std::string::npos) << bytes(recording);
}

void hostAndJoin();

// A port nobody listens on right now.
int freePort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t length = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &length);
  close(s);
  return ntohs(a.sin_port);
}

std::string readAll(FILE* f) {
  std::string text;
  char line[256];
  while (std::fgets(line, sizeof line, f))
    text += line;
  return text;
}

// Once is enough: the network part does not depend on the display.
TEST(DEMO_SUITE, HostAndJoinedPlayerSeeEachOther) {
  if (std::string(DEMO_SUITE_NAME) != "Demo")
    GTEST_SKIP() << "run by the headless variant";
  hostAndJoin();
}

// The player numbers a run's output reports as "player #N in sight".
std::set<std::string> playersSeen(const std::string& output) {
  std::set<std::string> seen;
  for (size_t at = output.find("player #"); at != std::string::npos; at = output.find("player #", at + 1))
    seen.insert(output.substr(at + 8, output.find(' ', at + 8) - at - 8));
  return seen;
}

// Two players started alike (the same seed) still get numbers of their own from the host, so
// everyone sees the two others.
void hostAndJoin() {
  const std::string port = std::to_string(freePort());
  std::string hostCommand = std::string("cd '") + DEMO_DATA + "' && '" + DEMO_BINARY +
                            "' --host " + port + " --frames 6000 --frame-ms 16";
  FILE* host = popen(hostCommand.c_str(), "r");
  ASSERT_NE(host, nullptr);
  char first[256] = {};
  ASSERT_NE(std::fgets(first, sizeof first, host), nullptr);
  EXPECT_NE(std::string(first).find("hosting on port " + port), std::string::npos) << first;
  // The host is listening now: join it.
  std::string joinCommand = std::string("cd '") + DEMO_DATA + "' && '" + DEMO_BINARY +
                            "' --join 127.0.0.1:" + port + " --seed 7 --frames 1500";
  FILE* players[2] = {popen(joinCommand.c_str(), "r"), popen(joinCommand.c_str(), "r")};
  ASSERT_NE(players[0], nullptr);
  ASSERT_NE(players[1], nullptr);
  for (FILE* player : players) {
    std::string output = readAll(player);
    EXPECT_EQ(pclose(player), 0);
    EXPECT_NE(output.find("joined 127.0.0.1:" + port), std::string::npos) << output;
    EXPECT_EQ(playersSeen(output).size(), 2u) << output;
  }
  std::string hostOutput = first + readAll(host);
  EXPECT_EQ(pclose(host), 0);
  EXPECT_EQ(playersSeen(hostOutput).size(), 2u) << hostOutput;
  EXPECT_NE(hostOutput.find("(pilot Ace)"), std::string::npos) << "the players' names travel: " << hostOutput;
}

// A fake host that never reads and sends a stream of made-up players with the largest
// coordinates a line can hold: the joined demo keeps its pace, its memory and its log.
TEST(DEMO_SUITE, JoinedToAHostileHostStaysBounded) {
  if (std::string(DEMO_SUITE_NAME) != "Demo")
    GTEST_SKIP() << "the network part does not depend on the display";
  int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  socklen_t length = sizeof a;
  getsockname(listener, reinterpret_cast<sockaddr*>(&a), &length);
  const std::string port = std::to_string(ntohs(a.sin_port));

  // The peak of a run on its own, for comparison (the children's peak is the largest so far).
  // Under the address sanitizer freed memory is held back for a while; little of it here, so
  // the peak tells what is still in use.
  const std::string demoCommand = std::string("cd '") + DEMO_DATA + "' && ASAN_OPTIONS=\"$ASAN_OPTIONS:quarantine_size_mb=16\" '" +
                                  DEMO_BINARY + "' --frames 600 --frame-ms 16";
  ASSERT_EQ(std::system((demoCommand + " >/dev/null").c_str()), 0);
  rusage alone{};
  getrusage(RUSAGE_CHILDREN, &alone);

  std::atomic<bool> done{false};
  std::atomic<unsigned> linesSent{0};
  std::thread host([&] {
    int player = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (player < 0)
      return;
    timeval t{0, 100000};
    setsockopt(player, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t);
    std::string burst;
    for (unsigned id = 1; !done.load();) {
      burst.clear();
      for (int i = 0; i < 200; ++i, ++id)
        burst += "P " + std::to_string(id) + " 2147483647 -2147483648 2147483647\n";
      if (send(player, burst.data(), burst.size(), MSG_NOSIGNAL) > 0)
        linesSent += 200;
    }
    close(player);
  });
  auto start = std::chrono::steady_clock::now();
  std::string command = demoCommand + " --join 127.0.0.1:" + port;
  FILE* demo = popen(command.c_str(), "r");
  ASSERT_NE(demo, nullptr);
  std::string output = readAll(demo);
  int status = pclose(demo);
  auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  done = true;
  host.join();
  close(listener);
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);

  EXPECT_EQ(status, 0) << output;
  EXPECT_GT(linesSent.load(), 10000u) << "the host did flood";
  EXPECT_LT(seconds, 20.0) << "600 frames take well under a second alone";
  EXPECT_LT(usage.ru_maxrss, alone.ru_maxrss + 64L * 1024) << "kilobytes at the peak, " << alone.ru_maxrss << " alone";
  size_t inSight = 0;
  for (size_t at = 0; (at = output.find("in sight", at)) != std::string::npos; ++at)
    ++inSight;
  EXPECT_LE(inSight, 32u) << "the log is not flooded";
}

// The exit status of a run.
int exitOf(const std::string& args) {
  int status = run(args);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DEMO_SUITE, BadOptionsAreRefusedAndHelpEndsAtOnce) {
  EXPECT_EQ(exitOf("--frames 1 --join nowhere 2>/dev/null"), 2);
  EXPECT_EQ(exitOf("--frames 1 --host 2>/dev/null"), 2);
  EXPECT_EQ(exitOf("--frames 1 --bogus 2>/dev/null"), 2);
  EXPECT_EQ(exitOf("--frames x 2>/dev/null"), 2);
  EXPECT_EQ(exitOf("--help | grep -q -- '--join HOST:PORT'"), 0);
}

} // namespace
