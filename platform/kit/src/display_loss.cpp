#include "display_loss.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace kit {

namespace {

using IOErrorHandler = int (*)(void* display);
using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);

int lostDisplay(void*) {
  static const char message[] = "The connection to the X server was lost.\n";
  std::fflush(nullptr);
  [[maybe_unused]] ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
  _exit(1);
}

} // namespace

void endOnLostDisplay() {
  // SDL loads Xlib itself; reach the copy it loaded rather than linking our own.
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!xlib) return;
  if (auto set = reinterpret_cast<SetIOErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"))) set(&lostDisplay);
  dlclose(xlib);
}

} // namespace kit
