// Skins: states cut from the skin picture, each drawn into any rectangle of a control's buffer
// by copying its corners and repeating its edges and centre.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <vsk/vsk.h>

#include "core/object.h"

namespace vsk {

// Inclusive rectangle in the skin picture.
struct TSkinRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

class TUISkinState {
public:
  TUISkinState(vskHandle buffer, TSkinRect outRect, TSkinRect inRect, uint16_t flags);

  vskHandle Buffer() const { return FBuffer; }
  TSkinRect InRect() const { return FInRect; }
  TSkinRect OutRect() const { return FOutRect; }
  uint16_t Flags() const { return FFlags; }

  // Draws over (left, top) - (right, bottom), right and bottom exclusive. Pieces that would
  // fall outside the buffer are cut off.
  void Draw(vskHandle buff, int64_t left, int64_t top, int64_t right, int64_t bottom) const;

private:
  int32_t FLeftWidth, FRightWidth, FTopHeight, FBottomHeight, FScaleWidth, FScaleHeight;
  TSkinRect FTopLeftRect, FTopRightRect, FBottomLeftRect, FBottomRightRect;
  TSkinRect FOutRect, FInRect;
  uint16_t FFlags;
  vskHandle FBuffer;
};

class TUISkin : public TvskObject {
public:
  explicit TUISkin(vskHandle picture) : FBuffer(picture) {}
  void AddState(int32_t state, TSkinRect outRect, TSkinRect inRect, uint16_t flags);
  const TUISkinState& GetState(int index) const { return *FStates.at(size_t(index)); }
  size_t StateCount() const { return FStates.size(); }

private:
  std::vector<std::unique_ptr<TUISkinState>> FStates;
  vskHandle FBuffer; // not owned
};

// Each colour byte times factor, truncated and clamped to 0..255; alpha kept. The product is
// exact, so 240 x 0.7 is 167 (the double nearest 0.7 lies just below it).
tRGBA ScaleColor(tRGBA colour, double factor);

// The library's built-in pictures "STDUI" and "ARROWS" as new 8-bit paletted surfaces
// (the caller frees them); nullptr for any other name.
struct SDL_Surface* loadLibraryBitmap(const char* name);

// The platform's colour scheme, in the argument order of vskUiSetColor.
struct SystemColours {
  tRGBA face, text, window, windowText, shadow, greyText, highlight, highlightText;
};
SystemColours systemColours();

// Builds the icons at the first size, the picture, its colours and the two standard skins.
void setUpSkins();
void tearDownSkins();

} // namespace vsk
