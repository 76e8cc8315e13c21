// INI files read through the OMEGA entry points (INI_LoadFromFile, INI_ReadKey*), every key of
// every section read as a number, a text and a float, and the texts through U_StrToInt.
#include <cstdint>
#include <string>

#include "scratch_dir.h"
#include "state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string file = (vsk::fuzz::scratchDir() / "settings.ini").string();
  vsk::fuzz::writeFile(file, data, size);
  VSK_FUZZ_CHECK(INI_LoadFromFile(file.c_str()) == 1);
  const kit::IniFile& ini = omega_engine::state().ini;
  for (const std::string& section : ini.sections())
    for (const std::string& key : ini.keys(section)) {
      (void)INI_ReadKeyInt(section.c_str(), key.c_str());
      (void)INI_ReadKeyFloat(section.c_str(), key.c_str());
      const char* text = INI_ReadKeyStr(section.c_str(), key.c_str());
      VSK_FUZZ_CHECK(text != nullptr);
      (void)U_StrToInt(text);
    }
  VSK_FUZZ_CHECK(INI_ReadKeyStr("no such", "key") != nullptr);
  VSK_FUZZ_CHECK(INI_ReadKeyInt(nullptr, "key") == 0);
  return 0;
}
