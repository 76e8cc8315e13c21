// The code page of the texts and file names hosts pass, set in code.
#include <vsk/vsk.h>

#include "core/code_page.h"
#include "core/export_helpers.h"
#include "core/font.h"

using namespace vsk;

extern "C" {

VSK_API vskBool32 vskSetCodePage(uint32_t page) {
  return guarded<vskBool32>(VSK_FALSE, [&] {
    if (page > 0xFFFF || !setLibraryCodePage(int(page))) {
      setLastError(kErrorKind);
      return VSK_FALSE;
    }
    fontsFollowCodePage();
    return VSK_TRUE;
  });
}

VSK_API uint32_t vskGetCodePage(void) { return uint32_t(libraryCodePage()); }
}
