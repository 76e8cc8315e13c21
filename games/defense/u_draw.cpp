/*
 * Draws the playing field through the omega engine's function table, loads its textures and
 * sounds, and turns mouse clicks on units into selections. World positions become screen positions
 * by adding CameraX and CameraY, and sprites are centred by subtracting half their size. Light is
 * prepared apart from the rest: RedrawFog renders the lit units into two small textures, and
 * DrawFog multiplies one of them over the screen. LoadFieldTextures has to run before that, since
 * it creates both. Without a loaded engine the public drawing functions return at once, while
 * LoadPlayLevel still loads the level.
 */
#include "u_draw.h"

#include <kit/translation.h>

#include <omega.h>

#include <algorithm>
#include <string>

#include "u_combat.h"
#include "u_math.h"
#include "u_orders.h"

namespace defense {

TFieldTextures FieldTextures;

namespace {

using omega::oe;

constexpr uint32_t kNoKey = 0xFFFFFFFFu;  // the colour key -1
constexpr float kFogScale = 0.125f;
constexpr int kScreenW = 1024, kScreenH = 768;

// One function pointer stands for the whole table: if it is null, no other engine call is tried.
bool engineReady() { return oe.SSprite_Draw != nullptr; }

int texture(const char* name, uint32_t key, int flags, int frameW = 0, int frameH = 0) {
  const std::string file = std::string("Data/Textures/") + name;
  const int tex = oe.Tex_LoadFromFile(file.c_str(), key, flags);
  // A texture that failed to load has handle 0 and gets no frame size; a frameW of 0 leaves the
  // picture undivided.
  if (tex && frameW > 0) oe.Tex_SetFramesSize(tex, frameW, frameH);
  return tex;
}

const TUnit& unitAt(int32_t i) { return Units[static_cast<size_t>(i)]; }

void DrawSwitchingUnit(const TUnit& u, int tex, int frames, float px, float py) {
  int frame = 1;
  // Frames count from 1. With 19 frames, switching on starts at frame 1 for Counter 0 and reaches
  // 19 at Counter 18; switching off runs the same frames backwards from 19.
  if (u.State == stSwitchingOn) frame = u.Counter + 1;
  if (u.State == stSwitchingOff) frame = frames - u.Counter;
  oe.ASprite_Draw(tex, px - 32, py - 32, 64, 64, frame, 255, 0, FX_BLEND);
  // The frame after the switching sequence is laid over the resting picture, with TickCounter as
  // its angle, so it turns as the counter changes.
  if (u.State == stOn) oe.ASprite_Draw(tex, px - 32, py - 32, 64, 64, frames + 1, 255, u.TickCounter, FX_BLEND);
}

void DrawRobot(const TUnit& u, float px, float py) {
  const TFieldTextures& t = FieldTextures;
  const float heading = static_cast<float>(u.Heading);
  oe.SSprite_Draw(t.Platform, px - 32, py - 32, 64, 64, 255, heading, FX_BLEND);
  // The lamp shows during the first 25 values of Phase, which makes it blink. It sits 11 pixels
  // from the centre along the heading, so it has to be placed anew as the robot turns.
  if (u.Phase < 25) {
    const float lx = static_cast<float>(Nearest(kWorldCell * u.X - 11 * MCos(heading) + CameraX - 4));
    const float ly = static_cast<float>(Nearest(kWorldCell * u.Y - 11 * MSin(heading) + CameraY - 4));
    oe.ASprite_Draw(t.Signals, lx, ly, 7, 7, u.Enabled ? 2 : 1, 255, 0, FX_BLEND);
  }
  // The weapon frame follows the firing counter of AimAndFire: 0 gives frame 1, 8 gives 2 and 15
  // gives 3. The turret has its own angle, independent of the heading.
  if (u.Qualification == 1)
    oe.ASprite_Draw(t.Weapons, px - 16, py - 16, 32, 32, Nearest(u.TickCounter / 16.0f * 2 + 1), 255,
                    static_cast<float>(u.TurretAngle), FX_BLEND);
}

void DrawUnit(const TUnit& u, float px, float py) {
  const TFieldTextures& t = FieldTextures;
  switch (u.Class) {
    case ucIntelligence: DrawSwitchingUnit(u, t.MainPlatform, 19, px, py); break;
    case ucQualificationCenter: DrawSwitchingUnit(u, t.QPlatform, 15, px, py); break;
    case ucCommandCenter:
      oe.SSprite_Draw(t.CCPlatform, px - 32, py - 32, 64, 64, 255, static_cast<float>(u.Heading), FX_BLEND);
      break;
    case ucBuildingSite: {
      oe.SSprite_Draw(t.Build, px - 32, py - 32, 64, 64, 255, 0, FX_BLEND);
      // WorkTarget is used as an index into BuildTable, so a value out of range falls back to kind
      // 1.
      const int kind = u.WorkTarget >= 1 && u.WorkTarget <= kBuildKinds ? u.WorkTarget : 1;
      const float done = static_cast<float>(u.BuildProgress) / static_cast<float>(BuildTable[kind].Steps);
      // The bar is 20 pixels long when finished; a site with half its steps done shows 10.
      oe.Pr2D_Rect(px - 10, py - 10, static_cast<float>(Nearest(done * 20)), 1, 0x00FF00, 255, 1);
      break;
    }
    case ucAlga:
      if (u.HitPoints >= 1) oe.ASprite_Draw(t.Grass, px - 32, py - 32, 64, 64, u.Look + 1, 255, 0, FX_BLEND);
      break;
    case ucEnemy:
      if (!u.Destroyed) oe.SSprite_Draw(t.Enemy, px - 32, py - 32, 64, 64, 255, static_cast<float>(u.Heading), FX_BLEND);
      break;
    case ucRobot: DrawRobot(u, px, py); break;
    default: break;
  }
}

// The light of every switched-on unit, drawn into the current render target.
void DrawLights(float scaleX, float scaleY, float offsetX, float offsetY) {
  // Offsets are added in world pixels before scaling, so one routine serves both the screen and
  // the minimap. At a scale of 0.125, a light of radius 160 becomes a sprite 40 pixels wide.
  for (int32_t i = 1; i <= UnitCount; ++i) {
    const TUnit& u = unitAt(i);
    if (!u.Enabled || u.HitPoints <= 0) continue;
    const float r = static_cast<float>(kWorldCell * LightRadius(i));
    if (r <= 0) continue;
    const float w = static_cast<float>(Nearest(2 * r * scaleX)), h = static_cast<float>(Nearest(2 * r * scaleY));
    oe.SSprite_Draw(FieldTextures.Shadow, (kWorldCell * u.X + offsetX - r) * scaleX, (kWorldCell * u.Y + offsetY - r) * scaleY,
                    w, h, 255, 0, FX_BLEND);
  }
}

}  // namespace

void LoadFieldTextures() {
  if (!engineReady()) return;
  TFieldTextures& t = FieldTextures;
  t.Ground = texture("Ground.tga", 0, 0, 64, 64);
  t.BG = texture("BG.jpg", 0, 0);
  t.Track = texture("Track.tga", 0, 0);
  t.Bullet = texture("Bullet.tga", kNoKey, 512);
  t.Explosion = texture("Explosion.tga", 0, 0, 48, 48);
  t.Signal = texture("Signal.tga", 0, 0, 16, 16);
  t.Build = texture("Build.tga", 0, 0);
  t.QPlatform = texture("QPlatform.tga", 0, 0, 64, 64);
  t.Grass = texture("Grass.tga", 0, 0, 64, 64);
  t.Weapons = texture("Weapons.tga", 0, 778, 32, 32);
  t.Shadow = texture("Shadow.tga", 0, 512);
  t.Platform = texture("Platform.tga", kNoKey, 512);
  t.CCPlatform = texture("CCPlatform.tga", kNoKey, 512);
  t.MainPlatform = texture("MainPlatform.tga", kNoKey, 512, 64, 64);
  t.Signals = texture("Signals.tga", kNoKey, 0, 7, 7);
  t.Enemy = texture("Enemy.tga", kNoKey, 512);
  // An eighth of the 1024 by 768 screen each way, matching kFogScale; a change to one needs the
  // other. Both fog textures hold no light until RedrawFog fills them.
  t.Fog = oe.Tex_CreateZero(128, 96, 266);
  t.MiniMapFog = oe.Tex_CreateZero(27, 27, 512);
}

TLevelLoad LoadPlayLevel(int32_t n, int32_t difficulty, const std::filesystem::path& dataDir) {
  // Comes first because the minimap and the fog are both built from the loaded level and its
  // units. The result is passed on unchanged, and the two redraws run whatever it says.
  const TLevelLoad load = LoadLevel(n, difficulty, dataDir);
  MakeMiniMap();
  RedrawFog();
  return load;
}

void MakeMiniMap() {
  if (!engineReady()) return;
  if (FieldTextures.MiniMap) oe.Tex_Free(FieldTextures.MiniMap);
  // Cleared right after freeing, so that the return for an empty level leaves no handle to a freed
  // texture.
  FieldTextures.MiniMap = 0;
  if (Level.Width < 1 || Level.Height < 1) return;
  FieldTextures.MiniMap = oe.Tex_CreateZero(Level.Width, Level.Height, 138);
  oe.Tex_BeginRenderIn(FieldTextures.MiniMap, 0, 1, 0);
  oe.Pr2D_Rect(0, 0, static_cast<float>(Level.Width), static_cast<float>(Level.Height), 0x9DBBCD, 255, 1);
  // The minimap has one pixel per cell, so cell coordinates serve as pixel coordinates.
  for (int32_t x = 0; x < Level.Width; ++x)
    for (int32_t y = 0; y < Level.Height; ++y)
      if (Level.GroundAt(x, y).Solid) oe.Pr2D_Pixel(static_cast<float>(x), static_cast<float>(y), 0x3A4D5B, 255);
  oe.Tex_EndRenderIn();
}

void RedrawFog() {
  if (!engineReady() || !FieldTextures.Fog) return;
  oe.Tex_BeginRenderIn(FieldTextures.Fog, 0, 1, 0);
  oe.Pr2D_Rect(0, 0, 128, 96, 0x333333, 255, 1);
  // The camera position is baked in here. After the camera or a lit unit moves, the fog shows the
  // old places until this runs again.
  DrawLights(kFogScale, kFogScale, static_cast<float>(CameraX), static_cast<float>(CameraY));
  oe.Tex_EndRenderIn();
  oe.Tex_BeginRenderIn(FieldTextures.MiniMapFog, 0, 1, 0);
  // Larger than the 27 by 27 texture, so the old picture is covered completely.
  oe.Pr2D_Rect(0, 0, 236, 236, 0x333333, 255, 1);
  DrawLights(Level.MiniMapScaleX / 4, Level.MiniMapScaleY / 4, 0, 0);
  oe.Tex_EndRenderIn();
}

void DrawGround() {
  if (!engineReady()) return;
  // The backdrop repeats every 96 pixels, so only the remainder of the camera shift matters: a
  // camera at -200 gives -8. Twelve columns make 1152 pixels, enough to fill the 1024 wide screen
  // despite that shift.
  oe.STile_Draw(FieldTextures.BG, static_cast<float>(CameraX % 96), static_cast<float>(CameraY % 96), 96, 96, 12, 10, 255, 0);
  // Only the cells on the screen: the others would be drawn outside it.
  const int32_t x0 = std::max(0, (-CameraX) / kWorldCell - 1), y0 = std::max(0, (-CameraY) / kWorldCell - 1);
  // The extra cell on each side allows for tiles that are centred on their cell and reach in from
  // beyond the edge. Clamping to the level keeps GroundAt within its range, and a level of width 0
  // gives x1 = -1, so nothing is drawn.
  const int32_t x1 = std::min(Level.Width - 1, (kScreenW - CameraX) / kWorldCell + 1);
  const int32_t y1 = std::min(Level.Height - 1, (kScreenH - CameraY) / kWorldCell + 1);
  for (int32_t x = x0; x <= x1; ++x)
    for (int32_t y = y0; y <= y1; ++y) {
      const int frame = Level.GroundAt(x, y).Tile;
      // Tile 0 has no picture and lets the backdrop show.
      if (frame > 0)
        oe.ASprite_Draw(FieldTextures.Ground, static_cast<float>(kWorldCell * x + CameraX - 32),
                        static_cast<float>(kWorldCell * y + CameraY - 32), 64, 64, frame, 255, 0, 0);
    }
}

void DrawTracks() {
  if (!engineReady()) return;
  for (int32_t i = 0; i < TrackCount; ++i) {
    const TTrack& m = Tracks[static_cast<size_t>(i)];
    // A track stays opaque until its last 512 steps and then fades evenly: 128 left gives an alpha
    // of 64.
    const int alpha = m.TimeLeft >= 513 ? 255 : Nearest(m.TimeLeft / 512.0f * 255);
    oe.SSprite_Draw(FieldTextures.Track, static_cast<float>(m.X + CameraX - 4), static_cast<float>(m.Y + CameraY - 32), 8, 64,
                    alpha, static_cast<float>(m.Angle), FX_BLEND);
  }
}

void DrawBullets() {
  if (!engineReady()) return;
  for (int32_t i = 0; i < BulletCount; ++i) {
    const TBullet& b = Bullets[static_cast<size_t>(i)];
    oe.SSprite_Draw(FieldTextures.Bullet, b.X + CameraX - 16, b.Y + CameraY - 16, 32, 32, 255, static_cast<float>(b.Angle),
                    FX_BLEND);
  }
}

void DrawExplosions() {
  if (!engineReady()) return;
  for (int32_t i = 0; i < ExplosionCount; ++i) {
    const TExplosion& e = Explosions[static_cast<size_t>(i)];
    // The frame rises as the time runs out: with 64 of 128 steps left it is 9, with 1 left it is
    // 18.
    const int frame = Nearest((1 - e.TimeLeft / static_cast<float>(kExplosionLife)) * 18);
    oe.ASprite_Draw(FieldTextures.Explosion, static_cast<float>(e.X + CameraX - 64), static_cast<float>(e.Y + CameraY - 64),
                    128, 128, frame, 255, 0, FX_BLEND);
  }
}

void DrawUnits() {
  if (!engineReady()) return;
  const int mx = oe.Mouse_X(), my = oe.Mouse_Y();
  for (int32_t i = 1; i <= UnitCount; ++i) {
    const TUnit& u = unitAt(i);
    // Skipping here also keeps a unit without hit points from being clicked.
    if (u.HitPoints <= 0) continue;
    const float px = kWorldCell * u.X + CameraX, py = kWorldCell * u.Y + CameraY;
    // Signal doubles as the frame number, which is why 0 draws nothing.
    if (u.RadioReached && u.Signal > 0) oe.ASprite_Draw(FieldTextures.Signal, px - 8, py - 40, 16, 16, u.Signal, 255, 0, FX_BLEND);
    // The button is asked about last, when the pointer is already known to be inside this unit's
    // 64 pixel square.
    if (mx >= px - 32 && mx < px + 32 && my >= py - 32 && my < py + 32 && oe.Mouse_Click(1)) Select(i);
    DrawUnit(u, px, py);
  }
}

void DrawFog() {
  if (!engineReady() || !FieldTextures.Fog) return;
  oe.FX_SetBlendMode(BLEND_MULTIPLY);
  oe.SSprite_Draw(FieldTextures.Fog, 0, 0, kScreenW, kScreenH, 255, 0, 0);
  // The blend mode is engine state and would otherwise carry over to whatever is drawn next.
  oe.FX_SetBlendMode(BLEND_NORMAL);
}

void EngineGameHost::LoadSounds() {
  if (!oe.Snd_LoadFromFile) return;
  struct Named {
    GameSound sound;
    const char* file;
  };
  static constexpr Named kFiles[] = {
      {GameSound::AddDevice, "Data/Sound/AddDevice.wav"},     {GameSound::DeleteDevice, "Data/Sound/DeleteDevice.wav"},
      {GameSound::IIArming, "Data/Sound/IIArming.wav"},       {GameSound::IIHiding, "Data/Sound/IIHiding.wav"},
      {GameSound::Explosion, "Data/Sound/Explosion.wav"},     {GameSound::QSet, "Data/Sound/QSet.wav"},
      {GameSound::Beep, "Data/Sound/Beep.wav"},               {GameSound::Weapon, "Data/Sound/Weapon.wav"},
      {GameSound::BildingDone, "Data/Voice/BildingDone.wav"}, {GameSound::Bilding, "Data/Voice/Bilding.wav"},
      {GameSound::BasePlaced, "Data/Voice/BasePlaced.wav"},
  };
  // Each handle is stored under its enum value, so the order of the table is free. These paths go
  // through localizedFile, while the selection sounds below are loaded by their plain path.
  for (const Named& n : kFiles) sounds_[static_cast<int>(n.sound)] = oe.Snd_LoadFromFile(kit::localizedFile(n.file).c_str(), 2);
  for (int c = 0; c < kClassCount; ++c)
    if (ClassSet[static_cast<size_t>(c)].HasSelectSound)
      selectSounds_[c] = oe.Snd_LoadFromFile(("Data/Sound/SelectDevice" + std::to_string(c) + ".wav").c_str(), 2);
}

void EngineGameHost::PlaySound(GameSound sound, int unitClass) {
  if (!oe.Snd_Play) return;
  int snd = sounds_[static_cast<int>(sound)];
  // The class matters for Select alone, so SecondTick can pass -1 with its beep. A class out of
  // range gives handle 0, which plays nothing.
  if (sound == GameSound::Select) snd = unitClass >= 0 && unitClass < kClassCount ? selectSounds_[unitClass] : 0;
  if (snd) oe.Snd_Play(snd, 0, 0, 0, 0);
}

}  // namespace defense
