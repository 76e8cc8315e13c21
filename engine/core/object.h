// Every object a host can name: a 32-bit handle into one process-wide table, plus a small store
// of named integer values.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vsk {

// Results of GetType.
enum : uint16_t {
  kTypeObject = 0, // plain objects, UI controls, skins
  kTypeSolidBuffer = 1,
  kTypeRowsBuffer = 2,
  kTypeFastBuffer = 3,
  kTypeList = 0xF0,
  kTypeFont = 0xF1,
  kTypeServer = 0xF3,
  kTypeConnection = 0xF4,
  kTypeInvalid = 0xFFFF, // what vskGetObjectType reports for a dead handle
};

struct TValueItem {
  std::string fName;         // compared byte for byte
  uint16_t fValueType = 1;   // 1: integer, the only type stored
  std::string fstr;          // reserved for string values
  int32_t fint = 0;
};

// The handle is taken in the base constructor and given back in the base destructor, so between
// those a half-built or half-destroyed object is in the table: construct and delete objects
// under objectTableLock() whenever another thread may look handles up.
class TvskObject {
public:
  // Registers the object: fHandle is the lowest free handle from here on.
  TvskObject();
  // Releases the handle.
  virtual ~TvskObject();
  TvskObject(const TvskObject&) = delete;
  TvskObject& operator=(const TvskObject&) = delete;

  virtual uint16_t GetType() const { return kTypeObject; }

  uint32_t handle() const { return fHandle; }

  // Named values. Missing names: GetIntValue -1, GetValueType 0, ReleaseIntValue false.
  uint16_t GetValueType(std::string_view name) const;
  bool SetIntValue(std::string_view name, int32_t value);
  int32_t GetIntValue(std::string_view name) const;
  bool ReleaseIntValue(std::string_view name);
  void ClearValues();

  // An object with an owner (a list's buffer, a font's glyph list, the window's back buffer) is
  // destroyed by that owner only: vskDeleteObject refuses it. Owners set and clear this.
  TvskObject* fOwner = nullptr;

  const uint32_t fHandle;

protected:
  std::vector<TValueItem> fValues;

private:
  int findValue(std::string_view name) const;
};

// The object table's lock: recursive, and it knows whether the calling thread holds it, so a
// look-up inside an export (which holds it already) does not lock a second time. The owner is
// only ever set to the holder's own id and cleared before the last unlock, so a thread that
// reads its own id holds the lock.
class TableLock {
public:
  void lock() {
    fMutex.lock();
    enter();
  }
  bool try_lock() {
    if (!fMutex.try_lock())
      return false;
    enter();
    return true;
  }
  void unlock() {
    if (--fDepth == 0)
      fOwner.store(std::thread::id(), std::memory_order_relaxed);
    fMutex.unlock();
  }
  bool heldByThisThread() const { return fOwner.load(std::memory_order_relaxed) == std::this_thread::get_id(); }

private:
  void enter() {
    if (fDepth++ == 0)
      fOwner.store(std::this_thread::get_id(), std::memory_order_relaxed);
  }
  std::recursive_mutex fMutex;
  std::atomic<std::thread::id> fOwner{};
  int fDepth = 0; // guarded by fMutex
};

// The object table. All three take objectTableLock() themselves; a caller that must keep an
// object alive between look-up and use (another thread may delete it) holds the lock across both.
uint32_t registerObject(TvskObject* object);
TvskObject* lookUp(uint32_t handle);
void releaseHandle(uint32_t handle);
TableLock& objectTableLock();

// Both objects of a pair of handles in one look-up, for a caller that already holds
// objectTableLock() (the drawing exports): no second lock and no per-handle lock check.
struct ObjectPair {
  TvskObject* first = nullptr;
  TvskObject* second = nullptr;
};
ObjectPair lookUpPairHeld(uint32_t first, uint32_t second);
inline TvskObject* lookUpHeld(uint32_t handle) { return lookUpPairHeld(handle, 0).first; }

template <class T>
T* lookUpAs(uint32_t handle) {
  return dynamic_cast<T*>(lookUp(handle));
}

// Number of slots in the table (slot 0 included); for tests.
size_t objectTableSize();

} // namespace vsk
