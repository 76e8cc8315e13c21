// The field drawn through the engine's table: ground frames, the fog's lights, the mini-map,
// marks, bullets, explosions, units selected by a click, and the host's sounds.
#include "fake_engine.h"
#include "rules_fixture.h"
#include "u_draw.h"

namespace defense::testing {
namespace {

// A small walled level with its textures loaded and the mini-map made. The textures come first
// because MakeMiniMap renders into one of them. With the camera at -32, the centre of cell x lies
// at 64 * x - 32 on the screen.
class DefenseFieldDraw : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    LoadFieldTextures();
    ASSERT_TRUE(LoadText({"########", "#A....g#", "#..#...#", "#.C..R.#", "########"}).ok);
    MakeMiniMap();
    CameraX = -32, CameraY = -32;
  }
  // As a member it is built before SetUp runs, so the engine's table is already filled when the
  // textures are loaded.
  FakeEngine engine;
};

TEST_F(DefenseFieldDraw, TheGroundTilesTheBackgroundAndDrawsEachFramedCell) {
  CameraX = -100;
  engine.clearFrame();
  DrawGround();
  const auto tiles = engine.drawsOfKind("tile");
  ASSERT_EQ(tiles.size(), 1u);
  // For -100 the remainder is -4, so the tiling starts just left of the screen edge and leaves no
  // gap there.
  EXPECT_EQ(tiles[0].x, -100 % 96);  // the remainder keeps the sign
  const auto ground = engine.drawsOf("Data/Textures/Ground.tga");
  int framed = 0;
  for (int x = 0; x < Level.Width; ++x)
    for (int y = 0; y < Level.Height; ++y) framed += Level.GroundAt(x, y).Tile > 0;
  ASSERT_EQ(static_cast<int>(ground.size()), framed);
  for (const DrawCall& d : ground) {
    // Turns a screen position back into a cell: with the camera at -100, a draw at x = 60 gives
    // (60 + 32 + 100) / 64 = 3.
    const int x = static_cast<int>(d.x + 32 - CameraX) / 64, y = static_cast<int>(d.y + 32 - CameraY) / 64;
    EXPECT_EQ(d.frame, Level.GroundAt(x, y).Tile);
    EXPECT_EQ(d.w, 64);
  }
}

TEST_F(DefenseFieldDraw, TheFogIsLitAroundEachSwitchedOnUnitByItsLightRadius) {
  engine.clearFrame();
  RedrawFog();
  const int fog = FieldTextures.Fog;
  std::vector<DrawCall> lights;
  // The same light texture is drawn into the mini-map's fog too, so the target tells the two
  // apart.
  for (const DrawCall& d : engine.drawsOf("Data/Textures/Shadow.tga"))
    if (d.target == fog) lights.push_back(d);
  // The Artificial Intelligence (off: 2 cells); the Command Center is outside the network.
  ASSERT_EQ(lights.size(), 1u);
  // The fog is kept at an eighth of the size. The light covers 2 cells, 128 pixels, either side of
  // the unit in column 1, so it starts at (32 - 128) / 8 = -12 and is 256 / 8 = 32 wide.
  EXPECT_FLOAT_EQ(lights[0].x, (64 * 1 - 32 - 128) * 0.125f);
  EXPECT_FLOAT_EQ(lights[0].w, 32);
  const auto rects = engine.drawsOfKind("rect");
  // The first rectangle is the dark ground colour of the fog, laid down before the lights are
  // added.
  ASSERT_FALSE(rects.empty());
  EXPECT_EQ(rects[0].target, fog);
  EXPECT_EQ(rects[0].colour, 0x333333u);
  int miniLights = 0;
  for (const DrawCall& d : engine.drawsOf("Data/Textures/Shadow.tga")) miniLights += d.target == FieldTextures.MiniMapFog;
  EXPECT_EQ(miniLights, 1);
}

TEST_F(DefenseFieldDraw, TheMiniMapMarksEverySolidCell) {
  // SetUp has already drawn the mini-map once, and without clearing every solid cell would be
  // counted twice.
  engine.clearFrame();
  MakeMiniMap();
  int solid = 0;
  for (int x = 0; x < Level.Width; ++x)
    for (int y = 0; y < Level.Height; ++y) solid += Level.GroundAt(x, y).Solid;
  const auto pixels = engine.drawsOfKind("pixel");
  EXPECT_EQ(static_cast<int>(pixels.size()), solid);
  for (const DrawCall& p : pixels) EXPECT_EQ(p.target, FieldTextures.MiniMap);
}

TEST_F(DefenseFieldDraw, AClickOnAUnitSelectsItAndOnlyTheFirstUnitUnderTheMouseTakesIt) {
  const int32_t cc = Level.CommandCenter;
  // The Command Center is in column 2, row 3, with its centre at 96, 160. The mouse is 10 pixels
  // right of that and 20 above, still on the unit.
  engine.mouseX = 64 * 2 - 32 + 10;
  engine.mouseY = 64 * 3 - 32 - 20;
  engine.clicks[1] = 1;
  DrawUnits();
  EXPECT_EQ(SelectedUnit, cc);
  // The click is used up, so no unit drawn later can take it as well.
  EXPECT_EQ(engine.clicks[1], 0);
  EXPECT_EQ(engine.drawsOf("Data/Textures/CCPlatform.tga").size(), 1u);
}

TEST_F(DefenseFieldDraw, MarksFadeAndExplosionsRunThroughTheirFrames) {
  // The last value is the time left. At 1024 the formula would give 510, which is capped at 255,
  // so a mark starts to fade only below 512.
  Tracks[0] = {100, 100, 30, 1024};
  Tracks[1] = {100, 100, 30, 256};
  TrackCount = 2;
  Explosions[0] = {200, 200, 64};
  ExplosionCount = 1;
  engine.clearFrame();
  DrawTracks();
  DrawExplosions();
  const auto marks = engine.drawsOf("Data/Textures/Track.tga");
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0].alpha, 255);
  EXPECT_EQ(marks[1].alpha, 128);  // nearest(256 / 512 * 255) = nearest(127.5)
  EXPECT_EQ(marks[0].angle, 30);
  const auto blasts = engine.drawsOf("Data/Textures/Explosion.tga");
  ASSERT_EQ(blasts.size(), 1u);
  EXPECT_EQ(blasts[0].frame, 9);
  EXPECT_EQ(blasts[0].w, 128);
}

TEST_F(DefenseFieldDraw, TheEngineHostPlaysTheSoundOfEachEventAndEachClass) {
  EngineGameHost sounds;
  sounds.LoadSounds();
  sounds.PlaySound(GameSound::AddDevice, -1);
  sounds.PlaySound(GameSound::Select, ucRobot);
  // This call must add nothing to the list, which is why four calls leave three sounds and the
  // third entry is the one for the base.
  sounds.PlaySound(GameSound::Select, ucAlga);  // algae have none
  sounds.PlaySound(GameSound::BasePlaced, ucBuildingSite);
  ASSERT_EQ(engine.soundsPlayed.size(), 3u);
  EXPECT_EQ(engine.soundsPlayed[0], engine.sound("Data/Sound/AddDevice.wav"));
  EXPECT_EQ(engine.soundsPlayed[1], engine.sound("Data/Sound/SelectDevice2.wav"));
  EXPECT_EQ(engine.soundsPlayed[2], engine.sound("Data/Voice/BasePlaced.wav"));
}

}  // namespace
}  // namespace defense::testing
