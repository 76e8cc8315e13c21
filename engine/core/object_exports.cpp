// Exports of object handles and named values.
#include <vsk/vsk.h>

#include "core/export_helpers.h"

using namespace vsk;

namespace vsk {

// Destroys an object a host names; owned objects go through their owner.
bool deleteByHandle(uint32_t handle) {
  // The owner check and the delete both follow this look-up, so the table lock must be held
  // throughout, or another thread could delete the object in between.
  TvskObject* object = lookUpOrFail<TvskObject>(handle);
  if (!object)
    return false;
  if (object->fOwner) {
    setLastError(kErrorHandle);
    return false;
  }
  // The base destructor gives the handle back, so nothing is released here.
  delete object;
  return true;
}

} // namespace vsk

extern "C" {

VSK_API vskBool32 vskIsValidHandle(vskHandle handle) {
  // Asks through lookUp, which sets no last error itself: a dead handle is an ordinary answer
  // here.
  return guarded<vskBool32>(VSK_FALSE, [&] { return lookUp(handle) ? VSK_TRUE : VSK_FALSE; });
}

VSK_API uint16_t vskGetObjectType(vskHandle handle) {
  // Failure needs its own value because 0 is the real type of plain objects.
  return guarded<uint16_t>(kTypeInvalid, [&]() -> uint16_t {
    TvskObject* object = lookUpOrFail<TvskObject>(handle);
    return object ? object->GetType() : uint16_t(kTypeInvalid);
  });
}

VSK_API vskBool8 vskDeleteObject(vskHandle handle) {
  return guarded<vskBool8>(0, [&] { return vskBool8(deleteByHandle(handle) ? 1 : 0); });
}

VSK_API vskBool32 vskSetValue(vskHandle handle, const char* name, int32_t value) {
  return guarded<vskBool32>(VSK_FALSE, [&] {
    TvskObject* object = lookUpOrFail<TvskObject>(handle);
    return object && object->SetIntValue(nameOf(name), value) ? VSK_TRUE : VSK_FALSE;
  });
}

// A result of -1 may be a stored -1, a missing name or a dead handle; vskGetValueType tells a
// stored value (1) from the other two (0).
VSK_API int32_t vskGetValue(vskHandle handle, const char* name) {
  return guarded<int32_t>(-1, [&] {
    TvskObject* object = lookUpOrFail<TvskObject>(handle);
    return object ? object->GetIntValue(nameOf(name)) : -1;
  });
}

VSK_API int32_t vskGetValueType(vskHandle handle, const char* name) {
  return guarded<int32_t>(0, [&] {
    TvskObject* object = lookUpOrFail<TvskObject>(handle);
    return object ? int32_t(object->GetValueType(nameOf(name))) : 0;
  });
}

VSK_API vskBool32 vskReleaseValue(vskHandle handle, const char* name) {
  return guarded<vskBool32>(VSK_FALSE, [&] {
    TvskObject* object = lookUpOrFail<TvskObject>(handle);
    return object && object->ReleaseIntValue(nameOf(name)) ? VSK_TRUE : VSK_FALSE;
  });
}

// Succeeds for a live object even when it holds no values, unlike vskReleaseValue, which fails for
// a missing name.
VSK_API vskBool32 vskReleaseAllValues(vskHandle handle) {
  return guarded<vskBool32>(VSK_FALSE, [&] {
    TvskObject* object = lookUpOrFail<TvskObject>(handle);
    if (!object)
      return VSK_FALSE;
    object->ClearValues();
    return VSK_TRUE;
  });
}

}
