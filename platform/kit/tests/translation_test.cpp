// The language chosen from the environment, and catalogs bound under the locales a fresh
// Debian system has (C and C.UTF-8 only). Each test binds libintl anew, so the process's
// environment is set per case.
#include <kit/translation.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Checks which language is picked, from the environment or from --lang, and which texts and
// pictures come out for it. The choosing is driven through lookups over a map, so that test leaves
// the real environment alone. The fixture's tests do change it: SetUp clears the four language
// variables, then a test copies a compiled catalog to where the kit looks for it, sets what it
// needs and calls startTranslation. TearDown stops translation before it deletes the folder
// holding the catalogs.
struct LanguageCase {
  std::map<std::string, std::string> env;
  const char* original;
  // Empty when nothing usable is named, which differs from the original being named:
  // LANG=ru_RU.UTF-8 over Russian texts gives "ru", LANG=C.UTF-8 gives "".
  const char* expected;
};

// LANGUAGE is a list tried from left to right: in "de:fr:en_US" the first two have no catalog and
// en_US is cut to "en", so LANG is not reached. Of the locale variables the first one set decides,
// even when it is C: LC_ALL=C hides LANG=en_US.
TEST(ChooseLanguage, FollowsTheVariablesInTheirOrder) {
  const LanguageCase cases[] = {
      {{}, "ru", ""},  // nothing named: the texts as written
      {{{"LANG", "en_GB.UTF-8"}}, "ru", "en"},
      {{{"LANG", "ru_RU.UTF-8"}}, "en", "ru"},
      {{{"LANG", "ru_RU.UTF-8"}}, "ru", "ru"},
      {{{"LANG", "C.UTF-8"}}, "ru", ""},
      {{{"LANG", "POSIX"}}, "en", ""},
      {{{"LANG", "de_DE.UTF-8"}}, "ru", ""},  // no German catalog
      {{{"LANGUAGE", "en"}}, "ru", "en"},     // even with no locale at all
      {{{"LANGUAGE", "en"}, {"LANG", "ru_RU.UTF-8"}}, "ru", "en"},
      {{{"LANGUAGE", "de:fr:en_US"}, {"LANG", "ru_RU.UTF-8"}}, "ru", "en"},
      {{{"LANGUAGE", "de:ru"}}, "ru", "ru"},  // the original is found before a catalog further on
      {{{"LANGUAGE", "de"}, {"LANG", "en_US.UTF-8"}}, "ru", "en"},
      {{{"LANGUAGE", ":"}, {"LC_MESSAGES", "en_US"}}, "ru", "en"},
      {{{"LC_ALL", "ru_RU.UTF-8"}, {"LC_MESSAGES", "en_US"}, {"LANG", "en_US"}}, "en", "ru"},
      {{{"LC_MESSAGES", "en_US.ISO-8859-1"}, {"LANG", "ru_RU"}}, "ru", "en"},
      {{{"LC_ALL", "C"}, {"LANG", "en_US"}}, "ru", ""},
      {{{"LANG", "en@quot"}}, "ru", "en"},
      // A language names a folder of catalogs: nothing but its letters is taken.
      {{{"LANGUAGE", "/tmp/x:../en:EN:e:english:en"}}, "ru", "en"},
      {{{"LANG", "/usr/share/ru"}}, "en", ""},
  };
  for (const LanguageCase& c : cases) {
    // An unset variable reads as an empty string, so the two are the same to chooseLanguage.
    auto env = [&](const char* name) {
      auto it = c.env.find(name);
      return it == c.env.end() ? std::string() : it->second;
    };
    auto hasCatalog = [&](std::string_view language) { return language == "ru" || language == "en"; };
    std::string described;
    for (const auto& [k, v] : c.env) described += k + "=" + v + " ";
    EXPECT_EQ(kit::chooseLanguage(env, c.original, hasCatalog), c.expected) << described;
  }
}

// Unlike the environment, the option takes the exact code: ru_RU, which LANG would have cut to
// "ru", throws here.
TEST(LangOption, ChoosesRussianOrEnglishAndNothingElse) {
  EXPECT_EQ(kit::parseHarnessOptions({"p", "--lang", "en"}).lang, "en");
  EXPECT_EQ(kit::parseHarnessOptions({"p", "--lang=ru", "--frames", "3"}).lang, "ru");
  EXPECT_EQ(kit::parseHarnessOptions({"p"}).lang, "");
  EXPECT_FALSE(kit::checkProgramArgs(kit::parseHarnessOptions({"p", "--lang", "ru"}), "p")) << "a harness option";
  // The first entry spells out its type because the loop cannot deduce one from the bare braced
  // lists after it.
  for (std::vector<std::string> bad : {std::vector<std::string>{"p", "--lang"}, {"p", "--lang", "de"}, {"p", "--lang="},
                                       {"p", "--lang", "EN"}, {"p", "--lang", "ru_RU"}})
    EXPECT_THROW(kit::parseHarnessOptions(bad), kit::HarnessError) << bad.back();
  EXPECT_NE(kit::harnessUsage("p").find("--lang ru|en"), std::string::npos);
}

class TranslationTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps parallel runs apart; tests within one process use the same path in
    // turn.
    dir_ = fs::temp_directory_path() / ("kit_translation_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    // Otherwise the language of whoever runs the tests, or one set by an earlier test, would
    // decide the result.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
  }
  void TearDown() override {
    kit::stopTranslation();
    fs::remove_all(dir_);
  }

  // Puts a compiled catalog at the path the kit itself derives from domain and language. A failed
  // copy throws, which fails the test.
  void install(const char* mo, const char* language, const char* domain) {
    const fs::path target = kit::catalogFile(dir_ / "locale", domain, language);
    fs::create_directories(target.parent_path());
    fs::copy_file(mo, target, fs::copy_options::overwrite_existing);
  }
  // dataDir is the folder above the "locale" that install fills. An empty lang leaves the choice
  // to the environment.
  kit::HarnessOptions options(const char* lang = "") {
    kit::HarnessOptions o;
    o.dataDir = dir_;
    o.lang = lang;
    return o;
  }

  fs::path dir_;
};

// With only LANGUAGE set the locale is C, where gettext by itself ignores LANGUAGE and would
// return the Russian text unchanged.
TEST_F(TranslationTest, LanguageWorksUnderTheCLocaleAndAnUngeneratedLocale) {
  install(KIT_TEST_MO_EN, "en", "kit_en");
  setenv("LANGUAGE", "en", 1);
  EXPECT_EQ(kit::startTranslation(options(), "kit_en", "ru", "UTF-8"), "en");
  EXPECT_STREQ(_("Новая игра"), "New game");
  EXPECT_EQ(kit::shownLanguage(), "en");

  install(KIT_TEST_MO_RU, "ru", "kit_ru");
  kit::stopTranslation();
  EXPECT_STREQ(std::getenv("LANGUAGE"), "en") << "the user's LANGUAGE is given back";
  // LANGUAGE is asked before LANG, so left at "en" it would keep the next start from being decided
  // by LANG.
  unsetenv("LANGUAGE");
  setenv("LANG", "ru_RU.UTF-8", 1);  // not generated here
  EXPECT_EQ(kit::startTranslation(options(), "kit_ru", "en", "UTF-8"), "ru");
  EXPECT_STREQ(_("Score: "), "Счёт: ");
}

// In CP1251 each of the four letters of "Счёт" is one byte, D1 F7 B8 F2, where UTF-8 takes two.
TEST_F(TranslationTest, TextsComeInTheCodesetAsked) {
  install(KIT_TEST_MO_RU, "ru", "kit_cp");
  const char* argv[] = {"prog", "--lang", "ru", "--data", dir_.c_str()};
  EXPECT_EQ(kit::startTranslation(5, argv, "kit_cp", "en", "CP1251"), "ru");
  EXPECT_EQ(std::string(_("Score: ")), "\xD1\xF7\xB8\xF2: ");
}

TEST_F(TranslationTest, TheOriginalStaysWhereNoCatalogAnswers) {
  install(KIT_TEST_MO_RU, "ru", "kit_orig");
  const char* untranslated = "Untranslated";
  const char* unknown = "Not in the catalog";
  EXPECT_EQ(kit::startTranslation(options("ru"), "kit_orig", "en", "UTF-8"), "ru");
  // Compares pointers, not characters: a text without a translation comes back as the very
  // argument passed in.
  EXPECT_EQ(_(untranslated), untranslated);
  EXPECT_EQ(_(unknown), unknown);
  EXPECT_STREQ(_(""), "") << "the empty id is the header";

  // The original language needs no catalog; a missing one leaves the original texts.
  const char* score = "Score: ";
  kit::stopTranslation();
  EXPECT_STREQ(std::getenv("LANGUAGE"), nullptr) << "LANGUAGE is the user's again";
  EXPECT_EQ(_(score), score);
  EXPECT_EQ(kit::startTranslation(options("en"), "kit_orig", "en", "UTF-8"), "en");
  EXPECT_EQ(_(score), score);
  // English is asked for but only a Russian catalog was installed, so the start reports the
  // original language, "ru".
  EXPECT_EQ(kit::startTranslation(options("en"), "kit_orig", "ru", "UTF-8"), "ru");
  EXPECT_EQ(_(score), score);
  setenv("LANG", "C", 1);
  EXPECT_EQ(kit::startTranslation(options(), "kit_orig", "en", "UTF-8"), "en");
  EXPECT_EQ(_(score), score);
}

// The language goes between name and extension, button.en.bmp beside button.bmp; logo.bmp has no
// such sibling and stays itself.
TEST_F(TranslationTest, APictureOfTheLanguageIsTakenWhenThere) {
  install(KIT_TEST_MO_EN, "en", "kit_pic");
  std::ofstream(dir_ / "button.bmp") << "original";
  std::ofstream(dir_ / "button.en.bmp") << "english";
  std::ofstream(dir_ / "logo.bmp") << "original";
  EXPECT_EQ(kit::localizedFile(dir_ / "button.bmp"), dir_ / "button.bmp") << "nothing bound yet";
  ASSERT_EQ(kit::startTranslation(options("en"), "kit_pic", "ru", "UTF-8"), "en");
  EXPECT_EQ(kit::localizedFile(dir_ / "button.bmp"), dir_ / "button.en.bmp");
  EXPECT_EQ(kit::localizedFile(dir_ / "logo.bmp"), dir_ / "logo.bmp");
  // A name as the games spell it: '\' separators, any case.
  fs::create_directories(dir_ / "Data" / "GUI");
  std::ofstream(dir_ / "Data" / "GUI" / "btn.en.tga") << "english";
  // Only btn.en.tga exists here, so the translated picture is found without a plain one beside it,
  // and the answer has the real spelling of the folders.
  EXPECT_EQ(kit::localizedFile((dir_ / "data\\gui\\btn.tga").string()), dir_ / "Data" / "GUI" / "btn.en.tga");
}

} // namespace
