/*
 * Maps 32-bit handles to live objects through one table of slots behind a re-entrant lock, and
 * keeps each object's named integers. The base constructor claims a slot and the base destructor
 * empties it, while a buffer is added to its slot by a separate noteBuffer call. Look-ups index
 * the slot directly and skip locking when the calling thread already holds the lock. The named
 * values take no lock themselves, so threads sharing an object must hold the table lock around
 * them.
 */
#include "core/object.h"

#include <algorithm>

#include "core/last_error.h"

namespace vsk {

namespace {

struct Slot {
  TvskObject* object = nullptr;
  TCustomBuffer* buffer = nullptr; // the same object when it is a buffer
};

struct ObjectTable {
  TableLock lock;
  std::vector<Slot> slots{Slot{}}; // slot 0 never names an object
  size_t firstFree = 1; // every slot from 1 up to here is taken: the search starts here
};

ObjectTable& table() {
  static ObjectTable* instance = new ObjectTable; // outlives every static object's destructor
  return *instance;
}

} // namespace

TableLock& objectTableLock() { return table().lock; }

uint32_t registerObject(TvskObject* object) {
  ObjectTable& t = table();
  std::lock_guard guard(t.lock);
  // Takes the lowest free slot: with 1 and 3 taken and firstFree at 2, the object gets handle 2
  // and firstFree becomes 3, from where the next search steps over the taken 3.
  for (size_t i = t.firstFree; i < t.slots.size(); ++i) {
    if (!t.slots[i].object) {
      t.slots[i] = Slot{object};
      t.firstFree = i + 1;
      return static_cast<uint32_t>(i);
    }
  }
  t.slots.push_back(Slot{object});
  t.firstFree = t.slots.size();
  return static_cast<uint32_t>(t.slots.size() - 1);
}

TvskObject* lookUp(uint32_t handle) {
  ObjectTable& t = table();
  auto slot = [&]() { return handle < t.slots.size() ? t.slots[handle].object : nullptr; };
  if (t.lock.heldByThisThread())
    return slot();
  std::lock_guard guard(t.lock);
  return slot();
}

void noteBuffer(uint32_t handle, TCustomBuffer* buffer) {
  ObjectTable& t = table();
  std::lock_guard guard(t.lock);
  if (handle < t.slots.size())
    t.slots[handle].buffer = buffer;
}

BufferPair lookUpBuffersHeld(uint32_t first, uint32_t second) {
  const std::vector<Slot>& slots = table().slots;
  size_t n = slots.size();
  return {first < n ? slots[first].buffer : nullptr, second < n ? slots[second].buffer : nullptr};
}

TCustomBuffer* lookUpBuffer(uint32_t handle) {
  ObjectTable& t = table();
  if (t.lock.heldByThisThread())
    return lookUpBufferHeld(handle);
  std::lock_guard guard(t.lock);
  return lookUpBufferHeld(handle);
}

void releaseHandle(uint32_t handle) {
  ObjectTable& t = table();
  std::lock_guard guard(t.lock);
  if (handle >= t.slots.size()) {
    setLastError(kErrorHandle);
    return;
  }
  // Object and buffer pointers go together, or a reused handle could still lead to the former
  // buffer. The slot is open for reuse at once, so a handle kept after this may name a different
  // object.
  t.slots[handle] = Slot{};
  // Slot 0 stays reserved, so firstFree never drops to it.
  if (handle != 0)
    t.firstFree = std::min<size_t>(t.firstFree, handle);
}

size_t objectTableSize() {
  ObjectTable& t = table();
  std::lock_guard guard(t.lock);
  return t.slots.size();
}

TvskObject::TvskObject() : fHandle(registerObject(this)) {}

TvskObject::~TvskObject() {
  ClearValues();
  releaseHandle(fHandle);
}

int TvskObject::findValue(std::string_view name) const {
  for (size_t i = 0; i < fValues.size(); ++i)
    if (fValues[i].fName == name)
      return static_cast<int>(i);
  return -1;
}

uint16_t TvskObject::GetValueType(std::string_view name) const {
  int i = findValue(name);
  return i < 0 ? 0 : fValues[i].fValueType;
}

bool TvskObject::SetIntValue(std::string_view name, int32_t value) {
  int i = findValue(name);
  if (i < 0) {
    fValues.push_back(TValueItem{std::string(name)});
    i = static_cast<int>(fValues.size() - 1);
  }
  fValues[i].fValueType = 1;
  fValues[i].fint = value;
  return true;
}

int32_t TvskObject::GetIntValue(std::string_view name) const {
  int i = findValue(name);
  return i < 0 ? -1 : fValues[i].fint;
}

bool TvskObject::ReleaseIntValue(std::string_view name) {
  int i = findValue(name);
  if (i < 0)
    return false;
  fValues.erase(fValues.begin() + i);
  return true;
}

void TvskObject::ClearValues() { fValues.clear(); }

} // namespace vsk
