// Every program started as a player starts it, in the language of a catalog and in its own:
// the language chosen by LANGUAGE, by --lang and by a LANG this system has not generated
// gives the same screen, which is not the original's; with no locale, C or the original's
// own locale the screen is the original's.
#include <gtest/gtest.h>
#include <kit/shell_quote.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct ProgramCase {
  const char* program;
  const char* path;
  const char* language;        // a catalog's
  const char* locale;          // an ungenerated locale of that language
  const char* originalLocale;  // one of the program's own language
  const char* args;            // the run, up to the screen compared
  const char* script;          // its input, or empty
};

const ProgramCase kCases[] = {
    {"defense", DEFENSE_PROGRAM, "en", "en_GB.UTF-8", "ru_RU.UTF-8", "--frames 40 --frame-ms 50", ""},
    {"arcade", ARCADE_PROGRAM, "en", "en_US.UTF-8", "ru_RU.UTF-8", "--frames 10", ""},
    {"game", GAME_PROGRAM, "en", "en_US.UTF-8", "ru_RU.KOI8-R", "--frames 60 --frame-ms 20", "1 key SPACE\n"},
    // The level screen: its briefing is Russian, its labels English.
    {"tanks", TANKS_PROGRAM, "en", "en_US.UTF-8", "C.UTF-8", "--frames 12", "5 click left 600 56\n"},
    {"tanks", TANKS_PROGRAM, "ru", "ru_RU.UTF-8", "C.UTF-8", "--frames 12", "5 click left 600 56\n"},
    {"balls", BALLS_PROGRAM, "ru", "ru_UA.UTF-8", "en_US.UTF-8", "--frames 30", ""},
};

void PrintTo(const ProgramCase& c, std::ostream* out) { *out << c.program << " in " << c.language; }

class ProgramLanguage : public ::testing::TestWithParam<ProgramCase> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("program_language_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // The screenshot of a run with `environment` (VAR=value...) and `extra` options, as bytes.
  std::string shot(const std::string& name, const std::string& environment, const std::string& extra) {
    const ProgramCase& c = GetParam();
    const fs::path data = fs::path(std::getenv("VSK_DATA_ROOT")) / c.program;
    const fs::path png = dir_ / (name + ".png");
    std::string command = "cd " + kit::shellQuoted(data.string()) +
                          " && env LANGUAGE= LC_ALL= LC_MESSAGES= LANG= SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "
                          "LP_NUM_THREADS=1 " + environment + " " + kit::shellQuoted(c.path) + " --seed 3 " + c.args +
                          " " + extra + " --screenshot " + kit::shellQuoted(png.string());
    if (*c.script) {
      std::ofstream(dir_ / "script.txt") << c.script;
      command += " --script " + kit::shellQuoted((dir_ / "script.txt").string());
    }
    command += " >" + kit::shellQuoted((dir_ / "out.txt").string()) + " 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << ": " << command;
    std::ifstream in(png, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_FALSE(bytes.str().empty()) << name << ": no screenshot";
    return bytes.str();
  }

  fs::path dir_;
};

TEST_P(ProgramLanguage, TheCatalogsLanguageAndTheOriginal) {
  ASSERT_TRUE(std::getenv("VSK_DATA_ROOT"));
  const ProgramCase& c = GetParam();
  const std::string language = c.language;
  const std::string translated = shot("language", "LANGUAGE=" + language, "");
  // Screenshots are compared as files: the same picture gives the same PNG.
  EXPECT_TRUE(shot("lang", "", "--lang " + language) == translated) << "--lang " << language;
  EXPECT_TRUE(shot("locale", std::string("LANG=") + c.locale, "") == translated) << c.locale;
  const std::string original = shot("original", "", "");
  EXPECT_FALSE(translated == original) << "the screen in " << language << " is the original's";
  EXPECT_TRUE(shot("c", "LANG=C", "") == original) << "LANG=C";
  EXPECT_TRUE(shot("own", std::string("LANG=") + c.originalLocale, "") == original) << c.originalLocale;
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramLanguage, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ProgramCase>& info) {
                           return std::string(info.param.program) + "_" + info.param.language;
                         });

}  // namespace
