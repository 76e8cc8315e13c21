/*
 * Keeps buffers in an ordered list that owns them, and exports the list through handles. A
 * buffer's fOwner ties it to its list: adding sets it, and removing or clearing resets it before
 * the buffer is either deleted or handed back to the caller. The exports look up the list first
 * and a buffer only if that worked, then leave the work to TVskList or drawBuffer. Callers address
 * items by position, and positions shift when an earlier item is removed.
 */
#include "core/buffer_list.h"

#include <cstring>

#include <vsk/vsk.h>

#include "core/drawing.h"
#include "core/export_helpers.h"

namespace vsk {

TVskList::~TVskList() { Clear(true); }

// Refusing a buffer that has an owner keeps it from being listed twice and so deleted twice. The
// owner is set after push_back, so a failed allocation leaves the buffer free.
bool TVskList::Add(TCustomBuffer* buffer) {
  if (!buffer || buffer->fOwner)
    return false;
  fList.push_back(buffer);
  buffer->fOwner = this;
  return true;
}

// Later items move down one place: after Delete(0) the old item 1 is item 0. Without deleteAndFree
// the buffer lives on unowned and can be added again.
bool TVskList::Delete(int index, bool deleteAndFree) {
  if (index < 0 || index >= Count())
    return false;
  TCustomBuffer* buffer = fList[index];
  fList.erase(fList.begin() + index);
  buffer->fOwner = nullptr;
  if (deleteAndFree)
    delete buffer;
  return true;
}

// The items are swapped out first, so the list is already empty while their destructors run.
void TVskList::Clear(bool releaseItems) {
  std::vector<TCustomBuffer*> items;
  items.swap(fList);
  for (TCustomBuffer* buffer : items) {
    buffer->fOwner = nullptr;
    if (releaseItems)
      delete buffer;
  }
}

// Cuts whole cells, left to right and then top to bottom. A 100 x 70 source with 32 x 32 cells
// gives 3 columns and 2 rows; the 4 columns and 6 rows left over are ignored. A source smaller
// than one cell adds nothing and still succeeds. If a cell cannot be made, those before it stay in
// the list.
bool TVskList::CropAndAdd(TCustomBuffer* source, uint16_t cw, uint16_t ch, int kind) {
  if (cw == 0 || ch == 0 || !source->hasPixels())
    return false;
  int cols = source->fWidth / cw, rows = source->fHeight / ch;
  // Room is reserved up front so that Add cannot throw while a new cell is held only by a raw
  // pointer.
  fList.reserve(fList.size() + size_t(cols) * rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      TCustomBuffer* cell = makeBuffer(kind, cw, ch);
      if (!cell)
        return false;
      // Copied row by row, as a rows buffer has no single block. Whole cells lie inside the
      // source, so the coordinates fit 16 bits and no address is null.
      for (int k = 0; k < ch; ++k)
        std::memcpy(cell->GetLine(uint16_t(k)), source->GetPixelp(uint16_t(c * cw), uint16_t(r * ch + k)),
                    size_t(cw) * 4);
      Add(cell);
    }
  return true;
}

} // namespace vsk

using namespace vsk;

extern "C" {

VSK_API vskHandle vskCreateList(void) {
  return guarded<vskHandle>(0, [] { return (new TVskList)->fHandle; });
}

VSK_API int32_t vskListAdd(vskHandle list, vskHandle buffer) {
  return guarded<int32_t>(-1, [&] {
    TVskList* l = lookUpOrFail<TVskList>(list);
    TCustomBuffer* b = l ? lookUpOrFail<TCustomBuffer>(buffer) : nullptr;
    if (!b)
      return -1;
    if (!l->Add(b)) { // already in a list (this one or another), or owned elsewhere
      setLastError(kErrorHandle);
      return -1;
    }
    return l->Count() - 1;
  });
}

VSK_API vskBool32 vskListCropAndAdd(vskHandle list, vskHandle source, int32_t cellWidth,
                                    int32_t cellHeight, int32_t kind) {
  guarded<int>(0, [&] {
    TVskList* l = lookUpOrFail<TVskList>(list);
    TCustomBuffer* s = l ? pixelBufferOrFail(source) : nullptr;
    if (!s)
      return 0;
    // Cell sides are judged after the cut to 16 bits, so 65536 counts as 0 and is refused.
    if ((kind != kTypeSolidBuffer && kind != kTypeRowsBuffer) || uint16_t(cellWidth) == 0 ||
        uint16_t(cellHeight) == 0) {
      setLastError(kErrorKind);
      return 0;
    }
    if (!l->CropAndAdd(s, uint16_t(cellWidth), uint16_t(cellHeight), kind))
      setLastError(kErrorConstruction);
    return 0;
  });
  return VSK_TRUE; // failures are told by the last error only
}

VSK_API int32_t vskListCount(vskHandle list) {
  return guarded<int32_t>(-1, [&] {
    TVskList* l = lookUpOrFail<TVskList>(list);
    return l ? l->Count() : -1;
  });
}

VSK_API vskBool32 vskListDelete(vskHandle list, int32_t index, uint32_t free) {
  return guarded<vskBool32>(VSK_FALSE, [&] {
    TVskList* l = lookUpOrFail<TVskList>(list);
    if (!l)
      return VSK_FALSE;
    // Only the low byte of free counts: 1 deletes the buffer, 256 merely takes it off the list.
    if (!l->Delete(index, (free & 0xFF) != 0)) {
      setLastError(kErrorIndex);
      return VSK_FALSE;
    }
    return VSK_TRUE;
  });
}

VSK_API vskBool32 vskListClear(vskHandle list, int32_t release) {
  return guarded<vskBool32>(VSK_FALSE, [&] {
    TVskList* l = lookUpOrFail<TVskList>(list);
    if (!l)
      return VSK_FALSE;
    l->Clear(release != 0);
    return VSK_TRUE;
  });
}

VSK_API vskBool32 vskListDraw(vskHandle list, vskHandle target, int32_t x, int32_t y, int32_t index) {
  return guarded<vskBool32>(VSK_FALSE, [&] {
    TVskList* l = lookUpOrFail<TVskList>(list);
    TCustomBuffer* t = l ? pixelBufferOrFail(target) : nullptr;
    if (!t)
      return VSK_FALSE;
    TCustomBuffer* item = l->Item(index);
    if (!item) {
      setLastError(kErrorIndex);
      return VSK_FALSE;
    }
    return drawBuffer(t, item, x, y) ? VSK_TRUE : VSK_FALSE;
  });
}

// The list still owns the buffer, so the handle is good only until the item is deleted. A bad
// index gives 0, and no error is set here.
VSK_API vskHandle VskListGetBuffer(vskHandle list, int32_t index) {
  return guarded<vskHandle>(0, [&]() -> vskHandle {
    TVskList* l = lookUpOrFail<TVskList>(list);
    TCustomBuffer* item = l ? l->Item(index) : nullptr;
    return item ? item->fHandle : 0;
  });
}

}
