// Drawing between buffers: clipping, blended and mask draws, copies, fills, scaling, rotation.
// These are the operations behind the drawing exports, also used by lists, fonts and controls.
#pragma once
#include <cstdint>

#include "core/buffer.h"

namespace vsk {

// A draw of the source rectangle (sx, sy, w, h) at target position (x, y).
struct DrawRect {
  int x = 0, y = 0, w = 0, h = 0, sx = 0, sy = 0;
};

// Clips r against a target of targetWidth x targetHeight: the right and bottom edges first
// (with the unclipped position), then the left and top edges, which move the source start.
// False when nothing is left to draw.
bool clipDraw(DrawRect& r, int targetWidth, int targetHeight);

// Per-row blended / mask draw of a clipped rectangle between buffers with pixels.
// Drawing a buffer onto itself works on a snapshot of the source.
void blendRect(TCustomBuffer* target, TCustomBuffer* source, const DrawRect& r);
void maskRect(TCustomBuffer* target, TCustomBuffer* source, const DrawRect& r, uint32_t colour);

// The export operations, for callers inside the library. Each returns false when a buffer is of
// a kind the operation cannot use (no pixels where pixels are needed); drawing nothing because
// of clipping still succeeds.
bool drawBuffer(TCustomBuffer* target, TCustomBuffer* source, int x, int y);
bool drawBufferRect(TCustomBuffer* target, TCustomBuffer* source, int left, int top, int right,
                    int bottom, int x, int y);
bool drawBufferMask(TCustomBuffer* target, TCustomBuffer* source, int x, int y, uint32_t colour);
bool copyBuffer(TCustomBuffer* target, TCustomBuffer* source, int x, int y);

enum class FillResult { Filled, Empty, WrongKind };
FillResult fillRect(TCustomBuffer* buffer, int x1, int y1, int x2, int y2, uint32_t colour);

void setAlpha(TCustomBuffer* buffer, uint8_t alpha);
void setColorAlpha(TCustomBuffer* buffer, uint32_t key, uint8_t alpha);

// Rescales in place; mode 0 nearest, 1 a 2 x 2 box average. Sizes 1..65535.
bool scaleBuffer(TCustomBuffer* buffer, int width, int height, int mode);

// Rotates the picture in place by degrees (clockwise on screen) about (*pivotX, *pivotY).
// The buffer grows to the rotated picture's bounding box, uncovered pixels become transparent,
// and the pivot is moved to its place in the new buffer. Mode 0 nearest, 1 bilinear.
bool rotateBuffer(TCustomBuffer* buffer, int32_t* pivotX, int32_t* pivotY, float degrees,
                  int mode);

} // namespace vsk
