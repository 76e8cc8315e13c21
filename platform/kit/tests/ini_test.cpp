/*
 * Checks how kit::IniFile reads, edits and saves INI text, mostly on strings parsed in memory so
 * that the result can be compared byte for byte. One shared sample serves the two reading tests:
 * the first looks at values found, the second at the defaults given instead. The later tests edit
 * a parsed file and compare text(), or go through the system's temporary folder. Names made there
 * carry the process id, which keeps runs side by side apart, and those tests remove what they
 * made.
 */
#include <kit/ini.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Speed stands twice with 5 first, and section Game comes back as [game] at the end, so a reader
// that took the last value or merged sections would be caught. Title's bytes are not valid UTF-8.
const char* kSample =
    "; settings\r\n"
    "[Game]\r\n"
    "Speed = 5\r\n"
    "Name=  \"Ironveld\"  \r\n"
    "Empty=\r\n"
    "Hex=0x1F\r\n"
    "Neg=-12\r\n"
    "Junk=12abc\r\n"
    "Word=abc\r\n"
    "Ratio=0.75\r\n"
    "Flag=yes\r\n"
    "Off=0\r\n"
    "Speed=9\r\n"
    "\r\n"
    "[Text]\r\n"
    "Title=\xcf\xf0\xe8\xe2\xe5\xf2\r\n"
    "# not a key=1\r\n"
    "\r\n"
    "[game]\r\n"
    "Second=1\r\n";

kit::IniFile makeIni() {
  kit::IniFile ini;
  ini.parse(kSample);
  return ini;
}

} // namespace

TEST(IniFile, ReadsValuesWithWindowsRules) {
  kit::IniFile ini = makeIni();
  EXPECT_EQ(ini.readInt("Game", "Speed"), 5);           // trimmed; the first duplicate wins
  EXPECT_EQ(ini.readInt("GAME", "speed"), 5);           // names ignore case
  EXPECT_EQ(ini.readString("game", "name"), "Ironveld"); // one pair of quotes removed
  EXPECT_EQ(ini.readString("Text", "Title"), "\xcf\xf0\xe8\xe2\xe5\xf2"); // bytes kept
  EXPECT_EQ(ini.readInt("Game", "Hex"), 31);
  EXPECT_EQ(ini.readInt("Game", "Neg"), -12);
  // Reading stops at the first character that is no digit; Word, which starts with none, gives the
  // default instead.
  EXPECT_EQ(ini.readInt("Game", "Junk"), 12);
  EXPECT_DOUBLE_EQ(ini.readFloat("Game", "Ratio"), 0.75);
  EXPECT_TRUE(ini.readBool("Game", "Flag"));
  // The default is true here, so false can only come from the stored 0.
  EXPECT_FALSE(ini.readBool("Game", "Off", true));
  EXPECT_TRUE(ini.readBool("Game", "Speed"));
  EXPECT_FALSE(ini.hasKey("Text", "# not a key"));
}

TEST(IniFile, DefaultsForMissingOrEmptyOrUnparsable) {
  kit::IniFile ini = makeIni();
  // An empty value gives the default just as a missing key does, yet hasKey still finds the key.
  EXPECT_EQ(ini.readString("Game", "Empty", "dflt"), "dflt");
  EXPECT_EQ(ini.readString("Game", "Missing", "dflt"), "dflt");
  EXPECT_EQ(ini.readString("Nowhere", "Speed", "dflt"), "dflt");
  EXPECT_EQ(ini.readInt("Game", "Empty", 7), 7);
  EXPECT_EQ(ini.readInt("Game", "Word", 7), 7);
  EXPECT_EQ(ini.readInt("Game", "Missing", -3), -3);
  EXPECT_DOUBLE_EQ(ini.readFloat("Game", "Word", 2.5), 2.5);
  EXPECT_TRUE(ini.readBool("Game", "Word", true));
  EXPECT_FALSE(ini.readBool("Game", "Empty", false));
  // The file holds 1 for Second, so getting 4 shows that the search ended with the first Game
  // section.
  EXPECT_EQ(ini.readInt("game", "Second", 4), 4); // a repeated section is not read
  EXPECT_TRUE(ini.hasKey("Game", "Empty"));
}

TEST(IniFile, MissingFileGivesDefaultsAndSaveCreatesIt) {
  fs::path path = fs::temp_directory_path() / ("kit_ini_" + std::to_string(getpid()) + ".ini");
  fs::remove(path);
  // The path is remembered even though no file is there, and save() without an argument writes to
  // it.
  kit::IniFile ini(path);
  EXPECT_FALSE(ini.loaded());
  EXPECT_EQ(ini.readInt("A", "B", 42), 42);
  ini.writeInt("Player", "Level", 3);
  ASSERT_TRUE(ini.save());
  kit::IniFile nested;
  nested.writeString("P", "name", "Bob");
  // Two folder levels are missing here, so save must make both.
  fs::path deep = path.parent_path() / ("kit_ini_new_" + std::to_string(getpid())) / "Bob" / "Player.ini";
  EXPECT_TRUE(nested.save(deep)); // the player's folder is made
  EXPECT_EQ(kit::IniFile(deep).readString("p", "NAME"), "Bob");
  fs::remove_all(deep.parent_path().parent_path());
  kit::IniFile again(path);
  EXPECT_TRUE(again.loaded());
  EXPECT_EQ(again.readInt("player", "level"), 3);
  fs::remove(path);
}

TEST(IniFile, WritingKeepsEverythingElse) {
  kit::IniFile ini;
  // The text after the value, "; keep", belongs to what writeString replaces: the line becomes
  // x=10.
  ini.parse("; head\n[A]\nx = 1 ; keep\ny=2\n\n[B]\nz=3\n");
  ini.writeString("a", "X", "10");   // replaced in place, the file's spelling of the key kept
  ini.writeInt("A", "new", 5);       // added at the end of its section, before the blank line
  ini.writeString("C", "k", "v");    // a new section at the end
  EXPECT_EQ(ini.text(), "; head\n[A]\nx=10\ny=2\nnew=5\n\n[B]\nz=3\n\n[C]\nk=v\n");
  ini.deleteKey("B", "z");
  EXPECT_FALSE(ini.hasKey("B", "z"));
  EXPECT_EQ((std::vector<std::string>{"A", "B", "C"}), ini.sections());
  // Keys come in file order, with the one just written last.
  EXPECT_EQ((std::vector<std::string>{"x", "y", "new"}), ini.keys("a"));
}

TEST(IniFile, ByteOrderMarkIsNotPartOfTheFirstSection) {
  kit::IniFile ini;
  ini.parse("\xEF\xBB\xBF[S]\na=1\n");
  // Were the mark left on the first line, "[S]" would not start that line and the key would have
  // no section.
  EXPECT_EQ(ini.readInt("S", "a"), 1);
  ini.writeInt("S", "a", 2);
  EXPECT_EQ(ini.text(), "\xEF\xBB\xBF[S]\na=2\n");
}

TEST(IniFile, LineEndingsAndMissingFinalNewlineSurvive) {
  kit::IniFile crlf;
  crlf.parse("[S]\r\na=1\r\n");
  // The added line takes the file's own \r\n ending.
  crlf.writeInt("S", "b", 2);
  EXPECT_EQ(crlf.text(), "[S]\r\na=1\r\nb=2\r\n");
  kit::IniFile bare;
  bare.parse("[S]\na=1");
  bare.writeInt("S", "a", 3);
  EXPECT_EQ(bare.text(), "[S]\na=3");
}

TEST(IniFile, SaveFoundCaseInsensitivelyAndRoundTripsFloats) {
  fs::path dir = fs::temp_directory_path() / ("kit_ini_dir_" + std::to_string(getpid()));
  fs::create_directories(dir / "Data");
  std::ofstream(dir / "Data/Player.ini") << "[P]\nname=Bob\n";
  // Folder case, the backslash and the extension's case all differ from the file on disk.
  kit::IniFile ini(dir / "data\\player.INI");
  ASSERT_TRUE(ini.loaded());
  EXPECT_EQ(ini.readString("p", "NAME"), "Bob");
  ini.writeFloat("P", "volume", 0.5);
  ASSERT_TRUE(ini.save());
  // Opened by its exact spelling, which shows that save wrote to the file it had found and not to
  // a second one beside it.
  std::ifstream in(dir / "Data/Player.ini");
  std::stringstream content;
  content << in.rdbuf();
  EXPECT_EQ(content.str(), "[P]\nname=Bob\nvolume=0.5\n");
  fs::remove_all(dir);
}

// A full disk (a link to /dev/full) fails the save with the reason and leaves no temporary.
TEST(IniFile, AFailedSaveSaysWhyAndLeavesNothingBehind) {
  const fs::path dir = fs::temp_directory_path() / ("kit_ini_full_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Opening the link works and writing to it fails, so the error arises while the data is written
  // out.
  fs::create_symlink("/dev/full", dir / "Player.ini");
  kit::IniFile ini;
  ini.writeInt("Player", "Level", 3);
  EXPECT_FALSE(ini.save(dir / "Player.ini"));
  EXPECT_NE(ini.saveError().find("No space left"), std::string::npos) << ini.saveError();
  // The one entry left is the link itself; a temporary file would make it two.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  EXPECT_TRUE(fs::is_symlink(dir / "Player.ini"));
  // With neither a remembered path nor an argument there is nowhere to write.
  EXPECT_FALSE(kit::IniFile().save());
  fs::remove_all(dir);
}
