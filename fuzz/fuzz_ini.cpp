// INI text from anywhere: every query on it, then edits, which must read back.
#include <kit/ini.h>

#include <cctype>
#include <cstdint>
#include <string>

#include "scratch_dir.h"

namespace {

// A name or value made only of letters and digits, so nothing in it has a meaning in INI text.
std::string plainWord(const std::string& from) {
  std::string word;
  for (char c : from)
    if (std::isalnum(static_cast<unsigned char>(c))) word += c;
  return word.empty() ? "k" : word;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  kit::IniFile ini;
  ini.parse(text);
  (void)ini.text();
  for (const std::string& section : ini.sections()) {
    (void)ini.hasSection(section);
    for (const std::string& key : ini.keys(section)) {
      (void)ini.readString(section, key, "d");
      (void)ini.readInt(section, key, 7);
      (void)ini.readBool(section, key, true);
      (void)ini.readFloat(section, key, 0.5);
      (void)ini.hasKey(section, key);
    }
  }

  // Edits with names taken from the input's own sections and keys.
  std::vector<std::string> sections = ini.sections();
  std::string section = plainWord(sections.empty() ? std::string("s") : sections.front());
  std::string key = "k";
  if (!sections.empty()) {
    std::vector<std::string> keys = ini.keys(sections.front());
    if (!keys.empty()) key = plainWord(keys.back());
  }
  std::string value = plainWord(std::string(text.substr(0, 16)));
  ini.writeString(section, key, value);
  VSK_FUZZ_CHECK(ini.readString(section, key) == value);
  const std::string number = key + "9";  // a key of its own: names match ignoring case
  ini.writeInt(section, number, -12345);
  VSK_FUZZ_CHECK(ini.readInt(section, number) == -12345);
  // What was written survives a save and a load as text.
  kit::IniFile again;
  again.parse(ini.text());
  VSK_FUZZ_CHECK(again.readString(section, key) == value);
  size_t before = ini.keys(section).size();
  ini.deleteKey(section, number);
  VSK_FUZZ_CHECK(ini.keys(section).size() == before - 1);
  return 0;
}
