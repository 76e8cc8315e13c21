#include "core/code_page.h"

#include <atomic>
#include <cstdlib>
#include <string>
#include <system_error>

#include <kit/codepage.h>
#include <kit/paths.h>

namespace vsk {

namespace {

// VSK_CODEPAGE when it names a supported code page, else Windows-1251.
int codePageFromEnvironment() {
  if (const char* env = std::getenv("VSK_CODEPAGE")) {
    char* end = nullptr;
    long cp = std::strtol(env, &end, 10);
    if (end != env && *end == 0 && kit::isSupportedCodepage(int(cp)))
      return int(cp);
  }
  return kit::codepage::Cyrillic;
}

// Read by every thread that measures, draws, types or opens; set by the host at any time.
std::atomic<int>& currentCodePage() {
  static std::atomic<int> page{codePageFromEnvironment()};
  return page;
}

} // namespace

int libraryCodePage() { return currentCodePage().load(std::memory_order_relaxed); }

bool setLibraryCodePage(int page) {
  if (!kit::isSupportedCodepage(page))
    return false;
  currentCodePage().store(page, std::memory_order_relaxed);
  return true;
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
