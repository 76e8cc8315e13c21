#pragma once
// Sprites and the sprite engine. Sprites are made with new on a parent (the engine or
// another sprite), which owns them: Dead() only marks a sprite, and the engine's Dead()
// frees the marked ones; Clear() frees all children at once. Move(MoveCount) runs every
// sprite's DoMove; Draw() paints the visible ones in ascending Z (equal Z: in creation
// order) onto the engine's surface; Move visits the sprites in the same order.

#include <vector>

#include "dxpack/image_list.h"
#include "dxpack/surface.h"
#include "vcl/component.h"

namespace dx {

class TSpriteEngine;
class TDXDraw;

class TSprite {
 public:
  explicit TSprite(TSprite* AParent);
  virtual ~TSprite();
  TSprite(const TSprite&) = delete;
  TSprite& operator=(const TSprite&) = delete;

  double X = 0, Y = 0;  // top-left corner on the surface
  int Z = 0;
  int Width = 0, Height = 0;
  bool Visible = true;
  // A sprite with Moved off is skipped by Move (its children too).
  bool Moved = true;

  // Marks the sprite for the engine's Dead(); it keeps moving and drawing until then.
  void Dead();
  bool Deaded() const { return dead_; }

  TSprite* Parent() const { return parent_; }
  TSpriteEngine* Engine() const { return engine_; }
  int Count() const { return static_cast<int>(children_.size()); }
  TSprite* Items(int index) const;  // in creation order; nullptr when out of range
  // Frees all children (their destructors run). Inside Move it marks them dead instead and
  // the engine's Dead() frees them.
  void Clear();

  void Move(int MoveCount);
  void Draw();

 protected:
  // The per-tick step.
  virtual void DoMove(int MoveCount);
  virtual void DoDraw();

 private:
  friend class TSpriteEngine;
  void freeDead();
  int countAll() const;

  TSprite* parent_;
  TSpriteEngine* engine_;
  std::vector<TSprite*> children_;
  bool dead_ = false;
};

// A sprite with an animated image: frame trunc(AnimPos) is drawn at (X, Y).
class TImageSprite : public TSprite {
 public:
  explicit TImageSprite(TSprite* AParent);

  TPictureCollectionItem* Image = nullptr;
  int AnimStart = 0;
  int AnimCount = 0;
  bool AnimLooped = false;
  double AnimPos = 0;
  // Frames per tick per unit of MoveCount.
  double AnimSpeed = 0;

  // The frame to draw: trunc(AnimPos), kept inside AnimStart..AnimStart+AnimCount-1.
  int AnimFrame() const;

 protected:
  // The animation step: AnimPos += AnimSpeed * MoveCount; a looped animation wraps round
  // AnimStart..AnimStart+AnimCount, a non-looped one stops on its last frame,
  // AnimStart + AnimCount - 1 exactly.
  void DoMove(int MoveCount) override;
  void DoDraw() override;
};

// An image sprite drawn turned by Angle (256 to a full turn, clockwise; 0 as the picture
// stands) about its middle, scaled to Width x Height, faded by Alpha.
class TImageSpriteEx : public TImageSprite {
 public:
  explicit TImageSpriteEx(TSprite* AParent);

  int Angle = 0;
  int Alpha = 255;

 protected:
  void DoDraw() override;
};

// A map of MapWidth x MapHeight chips, each a frame of Image (or -1 for none), drawn from
// (X, Y); with Tile the map repeats over the whole surface.
class TBackgroundSprite : public TSprite {
 public:
  explicit TBackgroundSprite(TSprite* AParent);

  TPictureCollectionItem* Image = nullptr;
  bool Tile = false;

  int MapWidth() const { return mapWidth_; }
  int MapHeight() const { return mapHeight_; }
  // New chips are frame 0.
  void SetMapSize(int width, int height);
  int Chip(int x, int y) const;         // -1 outside the map
  void SetChip(int x, int y, int frame);  // ignored outside the map

 protected:
  void DoDraw() override;

 private:
  int mapWidth_ = 0, mapHeight_ = 0;
  std::vector<int> chips_;
};

class TSpriteEngine : public TSprite {
 public:
  // A top-level engine has no parent.
  explicit TSpriteEngine(TSprite* AParent = nullptr);

  TDirectDrawSurface* Surface = nullptr;

  // Frees every sprite marked dead, at any depth.
  void Dead();
  // All sprites below the engine, at any depth.
  int AllCount() const { return countAll(); }

 private:
  friend class TSprite;
  int moving_ = 0;  // Move is running
};

// The sprite engine as a component of a form, drawing on a screen control's surface.
class TDXSpriteEngine : public vcl::TComponent {
 public:
  explicit TDXSpriteEngine(vcl::TComponent* AOwner);
  ~TDXSpriteEngine() override;

  TDXDraw* DXDraw = nullptr;
  TSpriteEngine* Engine;

  void Move(int MoveCount);
  void Dead();
  // Draws on DXDraw's surface (nothing without one).
  void Draw();
};

}  // namespace dx
