// Every object a host can name: a 32-bit handle into one process-wide table, plus a small store
// of named integer values.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex> // std::lock_guard over TableLock, for every user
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

// The object table's lock: re-entrant for its holder, and it knows whether the calling thread
// holds it, so a look-up inside an export (which holds it already) does not lock a second time.
// Underneath is a three-state word (free, held, held with waiters) taken with one
// compare-and-swap and given back with one exchange, inline: the drawing exports take it once a
// call, and a recursive pthread mutex cost them several times that. The owner is only ever set to
// the holder's own id and cleared before the word is freed, so a thread that reads its own id
// holds the lock, and only the holder touches the depth.
class TableLock {
public:
  void lock() {
    std::thread::id self = std::this_thread::get_id();
    if (fOwner.load(std::memory_order_relaxed) == self) {
      ++fDepth;
      return;
    }
    int expected = kFree;
    if (!fState.compare_exchange_strong(expected, kHeld, std::memory_order_acquire, std::memory_order_relaxed))
      waitForWord();
    enter(self);
  }
  bool try_lock() {
    std::thread::id self = std::this_thread::get_id();
    if (fOwner.load(std::memory_order_relaxed) == self) {
      ++fDepth;
      return true;
    }
    int expected = kFree;
    if (!fState.compare_exchange_strong(expected, kHeld, std::memory_order_acquire, std::memory_order_relaxed))
      return false;
    enter(self);
    return true;
  }
  void unlock() {
    if (--fDepth != 0)
      return;
    fOwner.store(std::thread::id(), std::memory_order_relaxed);
    if (fState.exchange(kFree, std::memory_order_release) == kContended)
      fState.notify_one();
  }
  bool heldByThisThread() const { return fOwner.load(std::memory_order_relaxed) == std::this_thread::get_id(); }

private:
  enum : int { kFree = 0, kHeld = 1, kContended = 2 };
  void enter(std::thread::id self) {
    fOwner.store(self, std::memory_order_relaxed);
    fDepth = 1;
  }
  // Marks the word contended and sleeps until it comes back free (then it is ours, still
  // marked contended, so our unlock wakes the next waiter).
  void waitForWord() {
    while (fState.exchange(kContended, std::memory_order_acquire) != kFree)
      fState.wait(kContended, std::memory_order_relaxed);
  }
  std::atomic<int> fState{kFree};
  std::atomic<std::thread::id> fOwner{};
  int fDepth = 0; // the holder's alone
};

// The object table. All three take objectTableLock() themselves; a caller that must keep an
// object alive between look-up and use (another thread may delete it) holds the lock across both.
uint32_t registerObject(TvskObject* object);
TvskObject* lookUp(uint32_t handle);
void releaseHandle(uint32_t handle);
TableLock& objectTableLock();

// Buffers are noted in the table beside their object (the buffer class notes itself when made
// and before it is taken apart), so the drawing exports find both buffers of a draw in one
// look-up with no virtual call and no cast.
class TCustomBuffer;
void noteBuffer(uint32_t handle, TCustomBuffer* buffer);

// The buffers of a pair of handles (nullptr for a dead handle or an object that is no buffer),
// for a caller that already holds objectTableLock(): no second lock and no per-handle lock check.
struct BufferPair {
  TCustomBuffer* first = nullptr;
  TCustomBuffer* second = nullptr;
};
BufferPair lookUpBuffersHeld(uint32_t first, uint32_t second);
inline TCustomBuffer* lookUpBufferHeld(uint32_t handle) { return lookUpBuffersHeld(handle, 0).first; }
// The same for a caller that may not hold the lock.
TCustomBuffer* lookUpBuffer(uint32_t handle);

template <class T>
T* lookUpAs(uint32_t handle) {
  return dynamic_cast<T*>(lookUp(handle));
}

// Number of slots in the table (slot 0 included); for tests.
size_t objectTableSize();

} // namespace vsk
