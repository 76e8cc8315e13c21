#pragma once
// What happens when the X server goes away under a running program.

namespace kit {

// Once SDL's X11 driver is up: a lost connection to the X server ends the process at once with
// status 1. Xlib's own handler calls exit(), whose static destructors then close windows on the
// dead connection and wait for its replies for ever.
void endOnLostDisplay();

} // namespace kit
