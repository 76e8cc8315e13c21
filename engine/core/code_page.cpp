/*
 * Settles one code page for the process and uses it to resolve host file names to paths.
 */
#include "core/code_page.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include <kit/codepage.h>
#include <kit/paths.h>

namespace vsk {

int libraryCodePage() {
  // Initialised once, on the first call; later changes to the environment have no effect.
  static const int codePage = [] {
    if (const char* env = std::getenv("VSK_CODEPAGE")) {
      char* end = nullptr;
      long cp = std::strtol(env, &end, 10);
      // Trailing text rejects the value: "866x" leaves end at the x.
      if (end != env && *end == 0 && kit::isSupportedCodepage(int(cp)))
        return int(cp);
    }
    return kit::codepage::Cyrillic;
  }();
  return codePage;
}

bool libraryTextIsUtf8() { return libraryCodePage() == kit::codepage::Utf8; }

std::filesystem::path hostFileName(std::string_view name) {
  // With ec, a failed check counts as not found instead of throwing.
  std::error_code ec;
  std::filesystem::path raw{std::string(name)};
  if (std::filesystem::exists(raw, ec))
    return raw;
  std::filesystem::path found = kit::findFile(raw);
  if (std::filesystem::exists(found, ec))
    return found;
  std::string utf8 = kit::toUtf8(name, libraryCodePage());
  // Not checked for existence, unlike the earlier candidates.
  return kit::findFile(std::filesystem::path{utf8});
}

} // namespace vsk
