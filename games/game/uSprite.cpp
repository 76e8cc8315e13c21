/*
 * Keeps a sprite's animations, advances the current one by ticks and draws its frame as a textured
 * quad. SetAnim chooses from what AddAnim stored, Animate moves CurrFrame, and Draw takes its
 * texture corners from Corners, which caches them by frame number.
 */
#include "uSprite.h"

#include "uVar.h"

#include <kit/translation.h>

#include <exgine/exgine.h>

#include <GL/gl.h>

#include <string>

namespace game {

// Index 0 stays unused, so at least two entries are needed to hold one animation; a capacity of 5
// holds four.
TSprite::TSprite(int capacity, uint16_t w, uint16_t h) : Anims(capacity > 1 ? capacity : 2), W(w), H(h) {}

void TSprite::AddAnim(const TAnimation& animation) {
  if (AnimCount + 1 >= static_cast<int>(Anims.size())) return;
  Anims[++AnimCount] = animation;
}

void TSprite::SetAnim(std::string_view name) {
  int found = -1;
  // The scan does not stop at a match, so of two animations with the same name the later one
  // plays.
  for (int i = 0; i <= AnimCount; ++i)
    if (Anims[i].Name == name) found = i;
  Tick = 0;
  if (found >= 0) {
    CurrFrame = 1;
    CurAnim = found;
    Playing = true;
  } else {
    CurrFrame = 1;
    CurAnim = 1;
    Playing = false;
    Log(_("Невозможно найти анимацию ") + std::string(name));
  }
}

void TSprite::Animate() {
  const TAnimation& a = Anims[CurAnim];
  if (Playing) {
    ++Tick;
    // At 10 frames a second the limit is 5, and the sixth tick moves on.
    if (Tick > 50.0 / a.Fps) {
      ++CurrFrame;
      Tick = 0;
    }
  }
  if (CurrFrame > a.Frames) CurrFrame = 1;
}

const TUV* TSprite::Corners() {
  if (CoordFrame != CurrFrame) {
    const TAnimation& a = Anims[CurAnim];
    // A picture smaller than its frame counts as one tile.
    const int cols = a.FrameW > 0 && a.TexW >= a.FrameW ? a.TexW / a.FrameW : 1;
    const int rows = a.FrameH > 0 && a.TexH >= a.FrameH ? a.TexH / a.FrameH : 1;
    const double du = 1.0 / cols, dv = 1.0 / rows;
    // Frame 1 takes the tile after the last, which the repeating texture wraps to the first.
    const int t = CurrFrame == 1 ? a.Frames : CurrFrame - 1;
    // The integer quotient is the row, and what is left of the division is the column's offset. In
    // a 4 by 2 picture frame 6 uses tile 5, giving u 0.25 and v 0.5.
    const double u = double(t) / cols - t / cols;
    const double v = (t / cols) * dv;
    Corner[0] = {u, v};
    Corner[1] = {u + du, v};
    Corner[2] = {u + du, v + dv};
    Corner[3] = {u, v + dv};
    CoordFrame = CurrFrame;
  }
  return Corner;
}

void TSprite::Draw() {
  glPushMatrix();
  glTranslatef(X, Y, 0);
  eRender->Blend(1);
  glColor4f(1, 1, 1, 1);
  eTex->Enable(Anims[CurAnim].Texture, 0);
  const TUV* c = Corners();
  // A quad around the origin with y up, turned over into the window's y-down pixels.
  glRotatef(180, 0, 0, 1);
  // The two turns together negate only y, so the vertex at (-hw, hh) lands at the top left on
  // screen.
  glRotatef(180, 0, 1, 0);
  const float hw = W / 2.0f, hh = H / 2.0f;
  glBegin(GL_QUADS);
  glTexCoord2d(c[0].U, c[0].V); glVertex2f(-hw, hh);
  glTexCoord2d(c[1].U, c[1].V); glVertex2f(hw, hh);
  glTexCoord2d(c[2].U, c[2].V); glVertex2f(hw, -hh);
  glTexCoord2d(c[3].U, c[3].V); glVertex2f(-hw, -hh);
  glEnd();
  eTex->Disable(0);
  eRender->Blend(0);
  glPopMatrix();
  eRender->Set2D(eWnd->Width(), eWnd->Height());
  glColor3f(1, 0, 0);
  Text(0, "CurrFrame:" + std::to_string(CurrFrame), 5, 35);
}

} // namespace game
