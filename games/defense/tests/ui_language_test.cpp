// The screens in the player's language: the generated data's catalog bound as the program
// binds it (--lang or the locale's variables), the texts the menu and the tutorial draw, and
// the keyboard layout the name box starts in.
#include <gtest/gtest.h>
#include <kit/codepage.h>
#include <kit/translation.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "PlayScreen.h"
#include "Resources.h"
#include "Spine.h"
#include "fake_engine.h"
#include "omegaGUI.h"
#include "u_game.h"
#include "u_map.h"

using namespace defense;
using defense::testing::FakeEngine;
namespace fs = std::filesystem;

namespace {

struct LanguageCase {
  const char* lang;                           // --lang, or empty
  std::map<std::string, std::string> env;     // the locale's variables set
  bool english;
};

class Language : public ::testing::Test {
 protected:
  FakeEngine engine;
  fs::path dir;

  void SetUp() override {
    dir = fs::temp_directory_path() / ("defense_language_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    SetDataDir(dir.string());
  }
  void TearDown() override {
    kit::stopTranslation();
    fs::remove_all(dir);
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
  }
  // Binds the catalog as the program does, then starts the spine.
  void start(const LanguageCase& c) {
    kit::stopTranslation();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
    for (const auto& [name, value] : c.env) setenv(name.c_str(), value.c_str(), 1);
    kit::HarnessOptions options;
    options.dataDir = fs::path(std::getenv("VSK_DATA_ROOT")) / "defense";
    options.lang = c.lang;
    kit::startTranslation(options, "vessik-defense", "ru", "UTF-8");
    Game = TGame{};
    defense::Widgets = TWidgets{};
    engine.layouts.clear();
    Load();
  }
  std::string frameText() {
    Tick();
    engine.clearFrame();
    Draw();
    return engine.textDrawn(defense::Widgets.FontTexture);
  }
};

bool has(const std::string& text, const char* utf8) { return text.find(cp(utf8)) != std::string::npos; }

TEST_F(Language, MenuTutorialAndNameBoxFollowTheChosenLanguage) {
  ASSERT_TRUE(std::getenv("VSK_DATA_ROOT"));
  const LanguageCase cases[] = {
      {"en", {}, true},
      {"", {{"LANGUAGE", "en"}}, true},
      {"", {{"LANG", "en_US.UTF-8"}}, true},  // a locale this system has not generated
      {"", {{"LANGUAGE", "de:en"}, {"LANG", "ru_RU.UTF-8"}}, true},
      {"en", {{"LANG", "ru_RU.UTF-8"}}, true},
      {"", {}, false},
      {"", {{"LANG", "C"}}, false},
      {"", {{"LANG", "ru_RU.UTF-8"}}, false},
      {"ru", {{"LANGUAGE", "en"}}, false},
  };
  for (const LanguageCase& c : cases) {
    std::string described = std::string("--lang '") + c.lang + "'";
    for (const auto& [name, value] : c.env) described += " " + name + "=" + value;
    SCOPED_TRACE(described);
    start(c);
    const std::string menu = frameText();
    EXPECT_EQ(has(menu, "New game"), c.english) << menu;
    EXPECT_EQ(has(menu, "Load a saved game"), c.english);
    EXPECT_EQ(has(menu, "Новая игра"), !c.english);
    EXPECT_EQ(has(menu, "Главное меню"), !c.english);
    // The name box types in the language's layout; the layout button still switches it.
    ASSERT_FALSE(engine.layouts.empty());
    EXPECT_EQ(engine.layouts.back(), c.english ? "00000409" : "00000419");
    EXPECT_EQ(defense::Widgets.Russian, c.english ? 0 : 1);

    engine.clearFrame();
    TutorialStep = 0;
    DrawTutorial();
    const std::string tutorial = engine.textDrawn(defense::Widgets.FontTexture);
    EXPECT_EQ(has(tutorial, "Welcome! You are a self-learning Artificial Intelligence."), c.english) << tutorial;
    EXPECT_EQ(has(tutorial, "\"Activate\" in the AI menu at the bottom."), c.english);
    EXPECT_EQ(has(tutorial, "Добро пожаловать! Перед вами саморазвивающийся Искуственный Интеллект!"), !c.english);
  }
}

// A level that cannot be read is said in the window in the chosen language, title, level and
// reason alike.
TEST_F(Language, ALevelThatCannotBeReadIsSaidInTheChosenLanguage) {
  ASSERT_TRUE(std::getenv("VSK_DATA_ROOT"));
  struct Case {
    const char* lang;
    const char* title;
    const char* said;
  };
  const Case cases[] = {{"en", "Cannot load the level", "Level 1:Data.bmp is missing."},
                        {"", "Не могу загрузить уровень", "Уровень 1:Нет файла Data.bmp."}};
  // Glyphs are recorded without the line breaks between them: compared without spaces.
  auto unspaced = [](std::string s) { return std::erase(s, ' '), s; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    start({c.lang, {}, *c.lang != 0});
    StartProfile(cp("Test"));  // the folder holds no levels
    ASSERT_EQ(Game.Screen, scMessage);
    const std::string shown = unspaced(frameText());
    EXPECT_NE(shown.find(unspaced(cp(c.title))), std::string::npos) << shown;
    EXPECT_NE(shown.find(unspaced(cp(c.said))), std::string::npos) << shown;
  }
}

}  // namespace
