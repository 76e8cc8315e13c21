// The field drawn through the OMEGA engine binding (omega::oe, loaded by the program): the
// ground, track marks, bullets, explosions, the units with their signal bars, the fog of war
// and the mini-map textures. Nothing here runs before the engine is loaded, so the rules stay
// testable without it. Sprites turned by a heading face left (-x) unturned: a unit with
// heading h moves by (-cos h, -sin h).
#pragma once
#include <cstdint>
#include <filesystem>

#include "u_game.h"
#include "u_map.h"

namespace defense {

// Texture handles of the field (0 until loaded).
struct TFieldTextures {
  int Ground = 0, BG = 0, Track = 0, Bullet = 0, Explosion = 0, Signal = 0, Build = 0;
  int QPlatform = 0, Grass = 0, Weapons = 0, Shadow = 0, Platform = 0, CCPlatform = 0;
  int MainPlatform = 0, Signals = 0, Enemy = 0;
  int Fog = 0, MiniMapFog = 0;  // made at load
  int MiniMap = 0;              // made for each level
};
extern TFieldTextures FieldTextures;

// In the engine's load procedure: loads the field's textures from "Data/Textures/" and makes
// the two fog textures.
void LoadFieldTextures();

// Loads level n (u_map's LoadLevel) and makes its mini-map texture and fog.
TLevelLoad LoadPlayLevel(int32_t n, int32_t difficulty, const std::filesystem::path& dataDir = ".");
void MakeMiniMap();
void RedrawFog();

// The play screen's field, in its order: ground; marks, bullets, explosions; units (a left
// click on a unit selects it); the fog over the whole screen.
void DrawGround();
void DrawTracks();
void DrawBullets();
void DrawExplosions();
void DrawUnits();
void DrawFog();

// A host that plays the rules' sounds through the engine ("Data/Sound/", "Data/Voice/") and
// redraws the fog each step. The program derives from it for the ends of a level and the pause.
class EngineGameHost : public GameHost {
 public:
  // Loads the sounds; call from the engine's load procedure.
  void LoadSounds();
  void PlaySound(GameSound sound, int unitClass) override;
  void RedrawFog() override { defense::RedrawFog(); }

 private:
  int sounds_[static_cast<int>(GameSound::Select) + 1] = {};
  int selectSounds_[kClassCount] = {};
};

}  // namespace defense
