// The calling thread's last-error code, as every failing export reports it.
#pragma once
#include <cstdint>

namespace vsk {

enum : uint32_t {
  kErrorNone = 0,
  kErrorConstruction = 1, // an object could not be made
  kErrorHandle = 2,       // a handle names no live object, or one of the wrong kind
  kErrorKind = 3,         // a kind argument is not one of the accepted kinds
  kErrorIndex = 4,        // an index lies outside a list
  kErrorFile = 5,         // a file is missing, unreadable or not a picture the decoder knows
};

void setLastError(uint32_t code);
uint32_t lastError();

} // namespace vsk
