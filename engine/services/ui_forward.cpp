/*
 * Keeps one process-wide callback table whose starting entries are all non-null, so callers can
 * invoke them before anything is installed.
 */
#include "services/ui_forward.h"

namespace vsk {

namespace {
void ignoreMove(int32_t, int32_t) {}
vskBool32 ignoreButton(int32_t, int32_t) { return VSK_FALSE; }
void ignoreValue(int32_t) {}
void ignoreWindow(void*) {}
} // namespace

UiForward& uiForward() {
  static UiForward forward{ignoreMove, ignoreButton, ignoreButton, ignoreValue, ignoreValue, ignoreValue, ignoreWindow};
  return forward;
}

} // namespace vsk
