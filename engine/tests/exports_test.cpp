// What a host sees of the library: only vsk.../Vsk... symbols, and an install that C programs
// build against with pkg-config and with CMake's find_package.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <vsk/vsk.h>

namespace fs = std::filesystem;

namespace {

std::string run(const std::string& command, int* status = nullptr) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
  if (!pipe)
    return out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, pipe.get()))
    out.append(buf, n);
  int rc = pclose(pipe.release());
  if (status)
    *status = rc;
  return out;
}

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
    std::string name = line.substr(line.find_last_of(' ') + 1);
    if (name.rfind("vsk", 0) == 0 || name.rfind("Vsk", 0) == 0) {
      ++exported;
      continue;
    }
    ADD_FAILURE() << "exported: " << line;
  }
  for (const char* name : {"vskCreateSolidBuffer", "vskScaleBufer", "VskListGetBuffer", "vskGetLastError", "vskTextOutEx"})
    EXPECT_NE(symbols.find(std::string(" ") + name + "\n"), std::string::npos) << name;
  EXPECT_GT(exported, 60);
}

// An export the headers do not declare is one the reference does not document.
TEST(Exports, EveryExportIsDeclaredInThePublicHeaders) {
  const char* source = std::getenv("VSK_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  std::string headers;
  for (const auto& entry : fs::directory_iterator(fs::path(source) / "engine/include/vsk")) {
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    headers += text.str();
  }
  int status = 0;
  std::string symbols = run("nm -D --defined-only '" VSK_LIBRARY_FILE "'", &status);
  ASSERT_EQ(status, 0) << symbols;
  std::string line;
  for (std::istringstream in(symbols); std::getline(in, line);) {
    std::string name = line.substr(line.find_last_of(' ') + 1);
    const std::regex declared("\\nVSK_API [^(]*[ *]" + name + "\\(");
    EXPECT_TRUE(std::regex_search(headers, declared)) << name << " is exported but declared in no public header";
  }
}

// A scratch install of the library's component, made once and then moved to another folder:
// everything below builds from the moved prefix, so the package files and vsk.pc must find
// their paths from where they lie.
class InstalledPackage : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (sanitized())
      return;
    root_ = fs::temp_directory_path() / ("vsk_install_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    for (const std::string& component : libraryComponents()) {
      int status = 0;
      installLog_ += run("'" VSK_CMAKE_COMMAND "' --install '" VSK_BUILD_DIR "' --component '" + component +
                             "' --prefix '" + (root_ / "staging").string() + "'",
                         &status);
      if (status != 0)
        return;
    }
    if (!fs::exists(root_ / "staging"))
      return;
    fs::rename(root_ / "staging", root_ / "moved");
    prefix_ = root_ / "moved";
  }
  static void TearDownTestSuite() {
    if (!root_.empty())
      fs::remove_all(root_);
  }
  void SetUp() override {
    if (sanitized())
      GTEST_SKIP() << "a plain host cannot link the sanitizer build";
    ASSERT_FALSE(prefix_.empty()) << "no component of the library installed:\n" << installLog_;
  }

  // The install components the library's own rules name (the library, its headers and
  // package files may be split between a run-time and a development component).
  static std::vector<std::string> libraryComponents() {
    std::ifstream rules(VSK_BUILD_DIR "/engine/cmake_install.cmake");
    std::stringstream text;
    text << rules.rdbuf();
    const std::string all = text.str();
    const std::regex named("CMAKE_INSTALL_COMPONENT STREQUAL \"([^\"]+)\"");
    std::vector<std::string> components;
    for (std::sregex_iterator it(all.begin(), all.end(), named), end; it != end; ++it)
      if (std::find(components.begin(), components.end(), (*it)[1].str()) == components.end())
        components.push_back((*it)[1].str());
    return components;
  }

  static std::string pkgConfigFlags() {
    int status = 0;
    std::string flags = run("PKG_CONFIG_PATH='" + (prefix_ / "lib/pkgconfig").string() + ":" +
                                (prefix_ / "lib64/pkgconfig").string() + "' pkg-config --cflags --libs vsk",
                            &status);
    EXPECT_EQ(status, 0) << flags;
    flags.erase(flags.find_last_not_of(" \n") + 1);
    return flags;
  }
  // Runs a program built against the install with nothing of the build tree on the library
  // path; its output.
  static std::string runInstalled(const fs::path& program, const std::string& args, int* status) {
    return run("SDL_VIDEODRIVER=dummy LD_LIBRARY_PATH='" + (prefix_ / "lib").string() + "' '" + program.string() +
                   "' " + args,
               status);
  }
  static std::string sourceDir() {
    const char* source = std::getenv("VSK_SOURCE_DIR");
    EXPECT_NE(source, nullptr);
    return source ? source : "";
  }

  static inline fs::path root_, prefix_;
  static inline std::string installLog_;
};

TEST_F(InstalledPackage, HoldsTheHeadersThePackageFilesAndPkgConfig) {
  for (const char* file : {"include/vsk/vsk.h", "include/vsk/vsk_core.h", "include/vsk/vsk_version.h",
                           "include/vsk/Vessik.hpp", "lib/cmake/vsk/vskConfig.cmake",
                           "lib/cmake/vsk/vskConfigVersion.cmake", "lib/pkgconfig/vsk.pc"})
    EXPECT_TRUE(fs::exists(prefix_ / file)) << file;
}

TEST_F(InstalledPackage, PlainCHostBuildsWithPkgConfig) {
  std::ofstream(root_ / "host.c") << R"(#include <vsk/vsk.h>
#include <stdio.h>
#if !VSK_VERSION_ATLEAST(1, 0, 0)
#error "the installed headers say they are older than 1.0.0"
#endif
int main(void) {
  vskHandle b = vskCreateSolidBuffer(4, 4);
  tRGBA c = vskRGBA(1, 2, 3, 255);
  int major = 0, minor = -1, patch = -1;
  if (!b || vskFillRect(b, 0, 0, 4, 4, c) != VSK_TRUE) return 1;
  if (vskGetPixelColorA(b, 3, 3).rgba != 0xFF030201u) return 2;
  if (!(vskDeleteObject(b) & 1) || vskIsValidHandle(b)) return 3;
  vskGetObjectType(b);
  if (vskGetLastError() != 2) return 4;
  vskGetLibraryVersion(&major, &minor, &patch);
  if (major != VSK_VERSION_MAJOR || minor != VSK_VERSION_MINOR || patch != VSK_VERSION_PATCH) return 5;
  puts("host ok");
  return 0;
}
)";
  int status = 0;
  std::string out = run("cc -std=c11 -Wall -Wextra -Werror -o '" + (root_ / "host").string() + "' '" +
                            (root_ / "host.c").string() + "' " + pkgConfigFlags(),
                        &status);
  ASSERT_EQ(status, 0) << out;
  out = runInstalled(root_ / "host", "", &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("host ok"), std::string::npos) << out;
}

// The example a newcomer reads after the README builds from the install with pkg-config and
// with its own CMakeLists.txt (find_package and vsk::vsk), and both programs run.
TEST_F(InstalledPackage, MinimalExampleBuildsWithPkgConfigAndWithCMake) {
  const std::string source = sourceDir() + "/examples/minimal";
  int status = 0;
  std::string out = run("cc -std=c11 -Wall -Wextra -Werror -o '" + (root_ / "minimal-pc").string() + "' '" + source +
                            "/main.c' " + pkgConfigFlags(),
                        &status);
  ASSERT_EQ(status, 0) << out;
  out = runInstalled(root_ / "minimal-pc", "3", &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("minimal: clicks 0, box clear"), std::string::npos) << out;

  const fs::path build = root_ / "minimal-cmake";
  out = run("'" VSK_CMAKE_COMMAND "' -S '" + source + "' -B '" + build.string() +
                "' -G Ninja -DCMAKE_C_FLAGS='-Wall -Wextra -Werror' -DCMAKE_PREFIX_PATH='" + prefix_.string() + "'",
            &status);
  ASSERT_EQ(status, 0) << out;
  out = run("'" VSK_CMAKE_COMMAND "' --build '" + build.string() + "'", &status);
  ASSERT_EQ(status, 0) << out;
  out = runInstalled(build / "vsk-minimal", "3", &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("minimal: clicks 0, box clear"), std::string::npos) << out;
}

// find_package(vsk VERSION) takes a library of the same major version that is at least as new
// as asked for, and refuses every other.
TEST_F(InstalledPackage, CMakeTakesTheSameMajorVersionOnly) {
  const fs::path probe = root_ / "probe";
  fs::create_directories(probe);
  std::ofstream(probe / "CMakeLists.txt") << "cmake_minimum_required(VERSION 3.16)\n"
                                             "project(probe NONE)\n"
                                             "find_package(vsk ${WANT} CONFIG)\n"
                                             "message(STATUS \"probe: ${vsk_FOUND} ${vsk_VERSION}\")\n";
  const int major = VSK_VERSION_MAJOR, minor = VSK_VERSION_MINOR, patch = VSK_VERSION_PATCH;
  auto v = [](int a, int b) { return std::to_string(a) + "." + std::to_string(b); };
  struct Case {
    std::string want;
    bool found;
  } const cases[] = {
      {v(major, 0), true},
      {std::to_string(major), true},
      {v(major, minor) + "." + std::to_string(patch), true},
      {v(major, minor + 1), false}, // newer than the library
      {v(major + 1, 0), false},     // another major version
      {v(major - 1, 9), false},
  };
  const std::string version = v(major, minor) + "." + std::to_string(patch);
  for (size_t i = 0; i < std::size(cases); ++i) {
    int status = 0;
    std::string out = run("'" VSK_CMAKE_COMMAND "' -S '" + probe.string() + "' -B '" +
                              (probe / ("build" + std::to_string(i))).string() + "' -DWANT=" + cases[i].want +
                              " -DCMAKE_PREFIX_PATH='" + prefix_.string() + "'",
                          &status);
    ASSERT_EQ(status, 0) << out;
    const std::string expected = cases[i].found ? "probe: 1 " + version : "probe: 0";
    EXPECT_NE(out.find(expected), std::string::npos) << "asked for " << cases[i].want << ":\n" << out;
  }
}

} // namespace
