/*
 * Reads the application's clock in milliseconds, or 0 without an application.
 */
#include <exgine/engine.h>
#include <exgine/timer.h>

#include <kit/app.h>

namespace exgine {

double Timer::Time() const { return engine_.app() ? engine_.app()->nowMs() : 0.0; }

} // namespace exgine
