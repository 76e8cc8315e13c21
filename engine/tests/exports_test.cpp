// What a host sees of the library: only vsk.../Vsk... symbols, and an install that a plain C
// program builds against with pkg-config.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Runs one shell command and gives back its output, with error text merged in so that a failed
// assertion can print it. The redirection is appended to the string and so binds to the last
// command in it. The status is the raw one from pclose, zero for a clean exit, and an exit code of
// 2 shows as 512.
std::string run(const std::string& command, int* status = nullptr) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
  if (!pipe)
    return out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, pipe.get()))
    out.append(buf, n);
  // Release hands the stream over, so that the deleter does not close it a second time; only this
  // explicit call yields the exit status.
  int rc = pclose(pipe.release());
  if (status)
    *status = rc;
  return out;
}

// True for builds with the address or thread sanitizer, told by the macros the compiler sets for
// them; other sanitizers leave it false.
bool sanitized() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return true;
#else
  return false;
#endif
}

TEST(Exports, OnlyVskNamesAreExported) {
  int status = 0;
  std::string symbols = run("nm -D --defined-only '" VSK_LIBRARY_FILE "'", &status);
  ASSERT_EQ(status, 0) << symbols;
  int exported = 0;
  std::string line;
  for (std::istringstream in(symbols); std::getline(in, line);) {
    // The name is the last column, after the address and the type letter.
    std::string name = line.substr(line.find_last_of(' ') + 1);
    if (name.rfind("vsk", 0) == 0 || name.rfind("Vsk", 0) == 0) {
      ++exported;
      continue;
    }
    ADD_FAILURE() << "exported: " << line;
  }
  // The leading space and the newline make this match a whole name, not the start or the tail of a
  // longer one.
  for (const char* name : {"vskCreateSolidBuffer", "vskScaleBufer", "VskListGetBuffer", "vskGetLastError", "vskTextOutEx"})
    EXPECT_NE(symbols.find(std::string(" ") + name + "\n"), std::string::npos) << name;
  EXPECT_GT(exported, 60);
}

TEST(Exports, InstalledLibraryBuildsAPlainCHost) {
  if (sanitized())
    GTEST_SKIP() << "a plain host cannot link the sanitizer build";
  // The process id keeps test processes that run at the same time out of each other's directory.
  fs::path dir = fs::temp_directory_path() / ("vsk_install_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  int status = 0;
  std::string out;
  for (const char* component : {"vsk", "vsk-dev"}) { // the run-time library and what a host builds with
    out = run("'" VSK_CMAKE_COMMAND "' --install '" VSK_BUILD_DIR "' --component " + std::string(component) +
                  " --prefix '" + dir.string() + "'",
              &status);
    ASSERT_EQ(status, 0) << out;
  }
  for (const char* header : {"vsk.h", "vsk_core.h", "Vessik.hpp"})
    EXPECT_TRUE(fs::exists(dir / "include/vsk" / header)) << header;

  // The temporary stream closes at the end of this statement, so the source is complete on disk
  // before the compiler reads it. Each check in the program returns its own code, which tells from
  // the status which one failed.
  std::ofstream(dir / "host.c") << R"(#include <vsk/vsk.h>
#include <stdio.h>
int main(void) {
  vskHandle b = vskCreateSolidBuffer(4, 4);
  tRGBA c = vskRGBA(1, 2, 3, 255);
  if (!b || vskFillRect(b, 0, 0, 4, 4, c) != VSK_TRUE) return 1;
  if (vskGetPixelColorA(b, 3, 3).rgba != 0xFF030201u) return 2;
  if (!(vskDeleteObject(b) & 1) || vskIsValidHandle(b)) return 3;
  vskGetObjectType(b);
  if (vskGetLastError() != 2) return 4;
  puts("host ok");
  return 0;
}
)";
  std::string pc = "PKG_CONFIG_PATH='" + (dir / "lib/pkgconfig").string() + ":" + (dir / "lib64/pkgconfig").string() +
                   "' pkg-config --cflags --libs vsk"; // vsk.pc finds its prefix from where it lies
  std::string flags = run(pc, &status);
  ASSERT_EQ(status, 0) << flags;
  // The trailing newline must go: it would put the redirection that run appends on a line of its
  // own, and the status would be that line's zero instead of the compiler's.
  flags.erase(flags.find_last_not_of(" \n") + 1);
  out = run("cc -std=c11 -Wall -Wextra -Werror -o '" + (dir / "host").string() + "' '" + (dir / "host.c").string() + "' " + flags, &status);
  ASSERT_EQ(status, 0) << out;
  // Run with nothing of the build tree on the library path: the install is complete.
  out = run("LD_LIBRARY_PATH='" + (dir / "lib").string() + "' '" + (dir / "host").string() + "'", &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("host ok"), std::string::npos) << out;

  // The example a newcomer reads after the README builds the same way, and runs.
  const char* source = std::getenv("VSK_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  out = run("cc -std=c11 -Wall -Wextra -Werror -o '" + (dir / "minimal").string() + "' '" + source +
                "/examples/minimal/main.c' " + flags, &status);
  ASSERT_EQ(status, 0) << out;
  out = run("SDL_VIDEODRIVER=dummy LD_LIBRARY_PATH='" + (dir / "lib").string() + "' '" + (dir / "minimal").string() + "' 3",
            &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("minimal: clicks 0, box clear"), std::string::npos) << out;
  // A failed ASSERT returns before this, which leaves the installed tree in place to look at.
  fs::remove_all(dir);
}

} // namespace
