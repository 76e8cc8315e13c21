// A game whose X server dies under it ends within seconds instead of hanging in its exit.
// Built once per game: PROGRAM is the program, PROGRAM_DATA its data folder, LOST_DISPLAY_SUITE
// the suite named after it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

pid_t Spawn(std::vector<std::string> args, const std::string& display, int keepFd = -1) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  unsetenv("SDL_VIDEODRIVER");
  const int devNull = open("/dev/null", O_WRONLY);
  if (devNull >= 0) dup2(devNull, STDOUT_FILENO);
  for (int fd = 3; fd < 256; ++fd)
    if (fd != keepFd) close(fd);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

// Waits up to limit for pid to end; its wait status, or -1 when it is still running.
int WaitFor(pid_t pid, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) return -1;
    std::this_thread::sleep_for(20ms);
  }
  return status;
}

// An X server of its own; its display name, empty when none started.
std::string StartXvfb(pid_t& server) {
  int fds[2];
  if (pipe(fds) != 0) return "";
  server = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, "", fds[1]);
  close(fds[1]);
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  return number.empty() ? "" : ":" + number;
}

TEST(LOST_DISPLAY_SUITE, TheGameEndsSoonAfterItsXServerDies) {
  pid_t server = 0;
  const std::string display = StartXvfb(server);
  if (display.empty()) {
    if (server > 0) kill(server, SIGKILL), waitpid(server, nullptr, 0);
    GTEST_SKIP() << "Xvfb did not start";
  }
  const pid_t game = Spawn({PROGRAM, "--data", PROGRAM_DATA}, display);
  std::this_thread::sleep_for(2s);
  ASSERT_EQ(WaitFor(game, 0ms), -1) << "the game is playing when its display goes";
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  const int status = WaitFor(game, 5s);
  if (status == -1) kill(game, SIGKILL), waitpid(game, nullptr, 0);
  ASSERT_NE(status, -1) << "still running 5 s after the X server died";
  EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_NE(WEXITSTATUS(status), 0) << "a lost display is a failure";
}

}  // namespace
