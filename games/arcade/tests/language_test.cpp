// The console in the player's language: the generated data's catalog bound as the program
// binds it; with no locale (or the original's) the texts stay as they are.
#include "data_dir.h"

#include <gtest/gtest.h>
#include <kit/translation.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

using namespace arcade;

// Every case starts with levels 1 and 2 written to the scratch folder, level 1 loaded and the
// console empty.
class ConsoleLanguage : public ArcadeData {
 protected:
  void SetUp() override {
    ArcadeData::SetUp();
    writeLevels(2);
    Load(game);
    // Drops whatever Load wrote, so console.back() in a case is a line the case itself caused.
    game.console.clear();
  }
  // The bound catalog and the environment belong to the whole process, not to the fixture; left in
  // place, they would set the language of the next case.
  void TearDown() override {
    kit::stopTranslation();
    unsetenv("LANGUAGE");
    unsetenv("LANG");
    ArcadeData::TearDown();
  }
  // Catalogs come from the generated data, while game.dataDir still points at the scratch folder
  // with the maps. VSK_DATA_ROOT must be set, since a path cannot be built from a null pointer. An
  // empty lang leaves the choice to the environment.
  void bind(const char* lang) {
    kit::HarnessOptions options;
    options.dataDir = std::filesystem::path(std::getenv("VSK_DATA_ROOT")) / "arcade";
    options.lang = lang;
    kit::startTranslation(options, "vessik-arcade", "ru", "UTF-8");
  }
};

TEST_F(ConsoleLanguage, IntroductionHelpAndMessagesInEnglish) {
  ASSERT_TRUE(std::getenv("VSK_DATA_ROOT"));
  // Set ahead of bind, which passes no language here, so the environment is what selects English.
  setenv("LANGUAGE", "en", 1);
  bind("");
  EXPECT_EQ(introductionLines().front(), "Zorbit - Miron Sazonov");
  EXPECT_EQ(introductionLines()[3], std::string(20, ' ') + "left button - drag an arrow");
  EXPECT_EQ(helpLines()[5], "{C}/lvlup {D} load the next level");
  // maps.ini counts two levels, so 7 is refused and the 2 below is accepted.
  CommandSetLevel(game, "7");
  EXPECT_EQ(game.console.back(), "no such level");
  CommandSetLevel(game, "2");
  EXPECT_EQ(game.console.back(), "level changed to 2");
}

// The map reader's reasons reach the console translated, after the line that names the map.
TEST_F(ConsoleLanguage, AMapThatCannotBeReadIsSaidInEnglish) {
  ASSERT_TRUE(std::getenv("VSK_DATA_ROOT"));
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;  // empty: no file
    const char* said;
  };
  // An empty map takes 10 bytes: two zero counts and the start's two floats. The eleventh byte
  // belongs to nothing.
  std::vector<uint8_t> longer = arcade::encodeMap(arcade::Map{});
  longer.push_back(0);
  // A lone 1 promises a wall that does not follow. Two one-byte counts of 255 allow at most 1 +
  // 255 * 16 + 1 + 255 * 8 + 8 = 6130 bytes, so 7000 is more than any map can hold.
  const Case cases[] = {
      {"Missing", {}, "level map 2 cannot be read: cannot be opened"},
      {"Short", {1}, "level map 2 cannot be read: too short, or a value is not a number"},
      {"Longer", longer, "level map 2 cannot be read: longer than its counts say"},
      {"TooLarge", std::vector<uint8_t>(7000, 0xFF), "level map 2 cannot be read: too large"},
  };
  bind("en");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The file from SetUp or from the turn before must go, or "Missing" would find a readable map.
    std::filesystem::remove(dir_ / "map" / "lvl2.map");
    if (!c.bytes.empty()) writeBytes(2, c.bytes);
    game.level = 2;
    EXPECT_FALSE(LoadLevel(game));
    // Stops the case here if nothing was said, because back() on an empty console is undefined.
    ASSERT_FALSE(game.console.empty());
    EXPECT_EQ(game.console.back(), c.said);
  }
}

TEST_F(ConsoleLanguage, TheOriginalWithNoLocaleOrARussianOne) {
  for (const char* lang : {"", "ru"}) {
    // An empty lang goes with an empty LANG, and "ru" with a Russian locale; both must give the
    // same untranslated texts.
    setenv("LANG", *lang ? "ru_RU.UTF-8" : "", 1);
    bind(lang);
    EXPECT_EQ(introductionLines().front(), "Zorbit - Мирон Сазонов") << lang;
    CommandSetLevel(game, "7");
    EXPECT_EQ(game.console.back(), "не верно выбран уровень") << lang;
  }
}

}  // namespace
