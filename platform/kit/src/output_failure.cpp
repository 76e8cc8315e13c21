/*
 * Prints output failures to stderr and remembers in one atomic flag that something failed, until
 * the flag is cleared.
 */
#include <kit/output_failure.h>

#include <atomic>
#include <cstdio>

namespace kit {
namespace {
std::atomic<bool> gFailed{false};
} // namespace

void reportOutputFailure(std::string_view message) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  gFailed = true;
}

bool outputFailed() { return gFailed; }

void clearOutputFailure() { gFailed = false; }

} // namespace kit
