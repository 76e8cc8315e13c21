// An ordered list of buffers that it owns: animation frames, tiles, a font's glyphs.
#pragma once
#include <vector>

#include "core/buffer.h"

namespace vsk {

class TVskList : public TvskObject {
public:
  TVskList() = default;
  ~TVskList() override;
  uint16_t GetType() const override { return kTypeList; }

  // Takes ownership; false when the buffer already has an owner.
  bool Add(TCustomBuffer* buffer);
  // Removes item index (destroying its buffer when deleteAndFree); false outside the list.
  bool Delete(int index, bool deleteAndFree);
  // Empties the list; without releaseItems the buffers stay alive and unowned.
  void Clear(bool releaseItems);

  int Count() const { return static_cast<int>(fList.size()); }
  TCustomBuffer* Item(int index) const {
    return index >= 0 && index < Count() ? fList[index] : nullptr;
  }

  // Cuts source into cells of cw x ch, left to right then top to bottom, appending a new buffer
  // of kind (solid or rows) per whole cell.
  bool CropAndAdd(TCustomBuffer* source, uint16_t cw, uint16_t ch, int kind);

  std::vector<TCustomBuffer*> fList;
};

} // namespace vsk
