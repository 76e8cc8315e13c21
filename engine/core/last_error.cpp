/*
 * Keeps one error code per thread, so a failure in one thread leaves the code that another thread
 * reads untouched.
 */
#include "core/last_error.h"

#include <vsk/vsk.h>

namespace vsk {

namespace {
thread_local uint32_t tLastError = 0;
}

void setLastError(uint32_t code) { tLastError = code; }
uint32_t lastError() { return tLastError; }

} // namespace vsk

extern "C" {

VSK_API uint32_t vskGetLastError(void) { return vsk::lastError(); }
VSK_API void vskSetLastError(uint32_t code) { vsk::setLastError(code); }

}
