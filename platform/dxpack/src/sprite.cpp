/*
 * Keeps a tree of sprites and runs each game step over it. Move and Draw act on a sprite first and
 * then walk its children in ascending Z, and the constructor hooks a new sprite into its parent
 * and takes over the parent's engine. A parent owns its children and deletes them with itself.
 * Dead on a plain sprite only sets a mark; the engine's Dead walks the tree later and deletes what
 * is marked, so a sprite can ask for its own end in the middle of a step.
 */
#include "dxpack/sprite.h"

#include <algorithm>
#include <cmath>

#include "dxpack/draw.h"

namespace dx {
namespace {

// Children in drawing and moving order: ascending Z, equal Z in creation order.
std::vector<TSprite*> inZOrder(std::vector<TSprite*> children) {
  // Sorting works on a copy, so children_ keeps its creation order and a step may add or delete
  // children while the caller walks the result.
  std::stable_sort(children.begin(), children.end(), [](const TSprite* a, const TSprite* b) { return a->Z < b->Z; });
  return children;
}

// Cuts towards zero: 3.9 gives 3 and -0.5 gives 0.
int truncated(double v) { return static_cast<int>(std::trunc(v)); }

}  // namespace

TSprite::TSprite(TSprite* AParent) : parent_(AParent), engine_(AParent ? AParent->engine_ : nullptr) {
  if (parent_) parent_->children_.push_back(this);
}

// The loop ends because each child's destructor takes the child out of its parent's children_.
TSprite::~TSprite() {
  while (!children_.empty()) delete children_.back();
  if (parent_) std::erase(parent_->children_, this);
}

void TSprite::Dead() { dead_ = true; }

TSprite* TSprite::Items(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

void TSprite::Clear() {
  // During a Move the loops up the stack still hold pointers to these children, so they are only
  // marked and stay until the engine's Dead.
  if (engine_ && engine_->moving_ > 0) {
    for (TSprite* child : children_) child->Dead();
    return;
  }
  while (!children_.empty()) delete children_.back();
}

void TSprite::Move(int MoveCount) {
  if (!Moved) return;
  // Child moves nest inside the parent's, so moving_ is a count, not a flag. The destructor lowers
  // it even if a step throws.
  struct Moving {
    TSpriteEngine* engine;
    explicit Moving(TSpriteEngine* e) : engine(e) {
      if (engine) ++engine->moving_;
    }
    ~Moving() {
      if (engine) --engine->moving_;
    }
  } moving(engine_);
  DoMove(MoveCount);
  // The copy is taken after DoMove: children this sprite adds in its own step move in the same
  // tick, while those a child's step adds here wait for the next.
  for (TSprite* child : inZOrder(children_)) {
    // A child freed by a sibling's step (a deferred Clear cannot do that) is skipped.
    if (std::find(children_.begin(), children_.end(), child) == children_.end()) continue;
    child->Move(MoveCount);
  }
}

void TSprite::Draw() {
  if (!Visible) return;
  DoDraw();
  for (TSprite* child : inZOrder(children_)) child->Draw();
}

void TSprite::DoMove(int) {}

void TSprite::DoDraw() {}

void TSprite::freeDead() {
  // Deleting changes children_, so the walk uses a copy and checks that each child is still there.
  // A marked child takes its whole subtree along; an unmarked one is searched deeper.
  const std::vector<TSprite*> snapshot = children_;
  for (TSprite* child : snapshot) {
    if (std::find(children_.begin(), children_.end(), child) == children_.end()) continue;
    if (child->dead_)
      delete child;
    else
      child->freeDead();
  }
}

int TSprite::countAll() const {
  int n = 0;
  for (const TSprite* child : children_) n += 1 + child->countAll();
  return n;
}

TImageSprite::TImageSprite(TSprite* AParent) : TSprite(AParent) {}

int TImageSprite::AnimFrame() const {
  if (AnimCount <= 0) return AnimStart;
  return std::clamp(truncated(AnimPos), AnimStart, AnimStart + AnimCount - 1);
}

void TImageSprite::DoMove(int MoveCount) {
  if (AnimCount <= 0 || AnimSpeed == 0) return;
  AnimPos += AnimSpeed * MoveCount;
  const double first = AnimStart, end = AnimStart + AnimCount;
  if (AnimLooped) {
    if (AnimPos >= end || AnimPos < first) {
      // fmod keeps the sign of its first operand, hence the correction below. With AnimStart 0 and
      // AnimCount 4, 4.5 becomes 0.5, and -0.5 stays -0.5 until 4 is added, giving 3.5.
      AnimPos = first + std::fmod(AnimPos - first, static_cast<double>(AnimCount));
      if (AnimPos < first) AnimPos += AnimCount;
    }
  } else {
    AnimPos = std::clamp(AnimPos, first, end - 1);
  }
}

void TImageSprite::DoDraw() {
  if (!Image || !Engine() || !Engine()->Surface) return;
  Image->Draw(Engine()->Surface, truncated(X), truncated(Y), AnimFrame());
}

TImageSpriteEx::TImageSpriteEx(TSprite* AParent) : TImageSprite(AParent) {}

void TImageSpriteEx::DoDraw() {
  if (!Image || !Engine() || !Engine()->Surface) return;
  Image->DrawRotate(Engine()->Surface, truncated(X) + Width / 2, truncated(Y) + Height / 2, Width, Height,
                    AnimFrame(), 0.5, 0.5, Angle, Alpha);
}

TBackgroundSprite::TBackgroundSprite(TSprite* AParent) : TSprite(AParent) {}

void TBackgroundSprite::SetMapSize(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  std::vector<int> chips(static_cast<size_t>(width) * height, 0);
  // Cells are copied by coordinates because a new width shifts the indexes: going from 2 to 3
  // columns, cell (0, 1) moves from index 2 to 3.
  for (int y = 0; y < std::min(height, mapHeight_); ++y)
    for (int x = 0; x < std::min(width, mapWidth_); ++x)
      chips[static_cast<size_t>(y) * width + x] = chips_[static_cast<size_t>(y) * mapWidth_ + x];
  chips_ = std::move(chips);
  mapWidth_ = width;
  mapHeight_ = height;
}

int TBackgroundSprite::Chip(int x, int y) const {
  if (x < 0 || y < 0 || x >= mapWidth_ || y >= mapHeight_) return -1;
  return chips_[static_cast<size_t>(y) * mapWidth_ + x];
}

void TBackgroundSprite::SetChip(int x, int y, int frame) {
  if (x < 0 || y < 0 || x >= mapWidth_ || y >= mapHeight_) return;
  chips_[static_cast<size_t>(y) * mapWidth_ + x] = frame;
}

void TBackgroundSprite::DoDraw() {
  if (!Image || !Engine() || !Engine()->Surface || mapWidth_ == 0 || mapHeight_ == 0) return;
  TDirectDrawSurface* surface = Engine()->Surface;
  const int w = Image->Width(), h = Image->Height();
  if (w <= 0 || h <= 0) return;
  const int x0 = truncated(X), y0 = truncated(Y);
  if (!Tile) {
    for (int cy = 0; cy < mapHeight_; ++cy)
      for (int cx = 0; cx < mapWidth_; ++cx)
        if (const int chip = Chip(cx, cy); chip >= 0) Image->Draw(surface, x0 + cx * w, y0 + cy * h, chip);
    return;
  }
  // Tiled: the map repeats in both directions over the whole surface.
  const int mapW = w * mapWidth_, mapH = h * mapHeight_;
  // Starts a whole number of maps away from x0, left of the surface. With x0 = 3 and mapW = 8 this
  // gives -5, so the repeats begin at -5, 3, 11 and so on.
  const int startX = ((x0 % mapW) + mapW) % mapW - mapW, startY = ((y0 % mapH) + mapH) % mapH - mapH;
  for (int py = startY; py < surface->Height(); py += h)
    for (int px = startX; px < surface->Width(); px += w) {
      const int cx = (((px - x0) / w) % mapWidth_ + mapWidth_) % mapWidth_;
      const int cy = (((py - y0) / h) % mapHeight_ + mapHeight_) % mapHeight_;
      if (const int chip = Chip(cx, cy); chip >= 0) Image->Draw(surface, px, py, chip);
    }
}

TSpriteEngine::TSpriteEngine(TSprite* AParent) : TSprite(AParent) {
  // The engine of a sprite is the nearest engine above it; a top-level engine is its own.
  if (!Engine()) engine_ = this;
}

void TSpriteEngine::Dead() { freeDead(); }

TDXSpriteEngine::TDXSpriteEngine(vcl::TComponent* AOwner)
    : vcl::TComponent(AOwner), Engine(new TSpriteEngine(nullptr)) {}

TDXSpriteEngine::~TDXSpriteEngine() { delete Engine; }

void TDXSpriteEngine::Move(int MoveCount) { Engine->Move(MoveCount); }

void TDXSpriteEngine::Dead() { Engine->Dead(); }

void TDXSpriteEngine::Draw() {
  if (!DXDraw || !DXDraw->CanDraw()) return;
  Engine->Surface = DXDraw->Surface;
  Engine->Draw();
}

}  // namespace dx
