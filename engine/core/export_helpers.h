// What every export does first: look its handles up, refuse what is missing or of the wrong
// kind, and never let an exception reach the host.
#pragma once
#include <new>
#include <string_view>

#include "core/buffer.h"
#include "core/last_error.h"
#include "core/object.h"

namespace vsk {

// The object of a handle as T, or nullptr with last error 2.
template <class T>
T* lookUpOrFail(uint32_t handle) {
  T* object = lookUpAs<T>(handle);
  if (!object)
    setLastError(kErrorHandle);
  return object;
}

// A buffer with addressable pixels (solid or rows), or nullptr with last error 2.
inline TCustomBuffer* pixelBufferOrFail(uint32_t handle) {
  TCustomBuffer* b = lookUpOrFail<TCustomBuffer>(handle);
  if (b && !b->hasPixels()) {
    setLastError(kErrorHandle);
    return nullptr;
  }
  return b;
}

// The target and source of a drawing export, each a buffer (the target one with pixels, the
// source one too when sourcePixels), from one look-up under the lock the caller holds; false with
// last error 2 when either is missing or of the wrong kind.
struct DrawBuffers {
  TCustomBuffer* target = nullptr;
  TCustomBuffer* source = nullptr;
};

inline bool drawBuffersOrFail(uint32_t target, uint32_t source, bool sourcePixels, DrawBuffers& out) {
  BufferPair found = lookUpBuffersHeld(target, source);
  out.target = found.first;
  out.source = found.second;
  if (out.target && out.target->hasPixels() && out.source && (!sourcePixels || out.source->hasPixels()))
    return true;
  setLastError(kErrorHandle);
  return false;
}

// A null name is the empty name.
inline std::string_view nameOf(const char* name) { return name ? std::string_view(name) : std::string_view(); }

// Runs body under the object-table lock (so no other thread deletes the objects it uses);
// an escaping exception (memory ran out) becomes the failure value with last error 1.
template <class R, class F>
R guarded(R failure, F&& body) {
  try {
    std::lock_guard guard(objectTableLock());
    return body();
  } catch (...) {
    setLastError(kErrorConstruction);
    return failure;
  }
}

// Destroys an object a host names (vskDeleteObject, vskDeleteBuffer); false with last error 2
// when the handle is dead or the object has an owner.
bool deleteByHandle(uint32_t handle);

} // namespace vsk
