/*
 * Passes commands to one process-wide interpreter, built on first use, under a lock that
 * serialises calling threads.
 */
#include "mci/mci.h"

#include <mutex>

#include "interpreter.h"

namespace mci {

uint32_t sendString(std::string_view command, std::string* reply) {
  static std::mutex mutex;
  static Interpreter interpreter(mixerOutput());
  std::lock_guard lock(mutex);
  return interpreter.execute(command, reply);
}

}  // namespace mci
