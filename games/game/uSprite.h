#pragma once
// Sprites: a textured rectangle at a centre point playing one of a few named animations cut
// from a picture of equal frames.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct TAnimation {
  std::string Name;    // compared case-sensitively
  int32_t Fps = 0;     // frames a second, counted at 50 ticks a second
  int32_t Frames = 0;
  uint16_t FrameW = 0, FrameH = 0;
  int32_t TexW = 0, TexH = 0;
  unsigned Texture = 0;
};

struct TUV {
  double U = 0, V = 0;
};

class TSprite {
 public:
  TSprite(int capacity = 5, uint16_t w = 0, uint16_t h = 0);

  // Adds a copy; an animation beyond the capacity is not added.
  void AddAnim(const TAnimation& animation);
  // Plays the animation of that name from its first frame; an unknown name stops on frame 1
  // of animation 1 and is logged.
  void SetAnim(std::string_view name);
  // One tick.
  void Animate();
  void Draw();
  // The texture corners of the current frame, top left, top right, bottom right, bottom left
  // (recomputed only when the frame changed).
  const TUV* Corners();
  const TAnimation& Current() const { return Anims[CurAnim]; }

  std::vector<TAnimation> Anims; // index 0 is never filled
  int AnimCount = 0;
  int CurAnim = 1;
  int CurrFrame = 0;
  int Tick = 0;
  bool Playing = false;
  TUV Corner[4];
  int CoordFrame = 0;
  float X = 0, Y = 0, Z = 0;
  uint16_t W = 0, H = 0;
};

} // namespace game
