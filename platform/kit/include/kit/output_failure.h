#pragma once
// The harness's outputs (--record, --screenshot, --state) that could not be written. A run
// whose record is lost has not done its job: the failure is said on stderr at once, the
// program's loop (kit::App) ends at the next frame, and its exit status is 1.

#include <string_view>

namespace kit {

void reportOutputFailure(std::string_view message);
bool outputFailed();
// For tests that provoke a failure on purpose.
void clearOutputFailure();

} // namespace kit
