#include "engine_run.h"

#include "damaged_gif.h"
#include <kit/file_read.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The handle made in the load procedure, read by the draw procedure and by the checks after run().
int gTex = 0;
int gFrames = 0;

class Engine : public EngineRun {};

TEST_F(Engine, TheLoadingPictureAndLoadRunOnceBeforeTheFramesAndTimersStepOnTheLoopsClock) {
  static std::vector<std::string> order;
  order.clear();
  OE_RegProcedure(OE_PROC_LOADING, [] { order.push_back("loading"); });
  OE_RegProcedure(OE_PROC_LOAD, [] { order.push_back("load"); });
  OE_RegProcedure(OE_PROC_DRAW, [] { order.push_back("draw"); });
  // Due at 25, it first runs in the fourth frame, when the clock reads 30; the step due at 50
  // falls exactly on the sixth frame and still counts.
  Timer_Create([] { order.push_back("tick"); }, 25, 1);
  EXPECT_EQ(run(6), 0); // 6 frames of 10 ms: the timer is due at 25 and 50
  // Timers run before the frame's drawing; the clock reads 0, 10, ... 50 at the frames.
  EXPECT_EQ(order, (std::vector<std::string>{"loading", "load", "draw", "draw", "draw", "tick", "draw", "draw", "tick", "draw"}));
}

TEST_F(Engine, QuitEndsTheLoop) {
  gFrames = 0;
  OE_RegProcedure(OE_PROC_DRAW, [] {
    // The third drawing asks to quit, far short of the 100 frames allowed; a later count would
    // mean that the loop went on after the request.
    if (++gFrames == 3) OE_Quit();
  });
  run(100);
  EXPECT_EQ(gFrames, 3);
}

// A game that draws its own pointer hides the system's, before the loop starts (defense) or
// while it runs (arcade, per screen).
TEST_F(Engine, TheSystemPointerIsHiddenAndShownAsTheGameAsks) {
  static std::string shown;
  shown.clear();
  OE_ShowCursor(0);
  OE_RegProcedure(OE_PROC_DRAW, [] {
    shown += std::to_string(SDL_ShowCursor(SDL_QUERY));
    if (shown.size() == 2) OE_ShowCursor(1);
    if (shown.size() == 3) OE_ShowCursor(0);
  });
  run(4);
  EXPECT_EQ(shown, "0010");
}

TEST_F(Engine, ColourKeyMakesItsColourTransparentAndFramesCountRowByRowFromOne) {
  // A 4 x 2 sheet of 2 x 1 frames: red, green / blue, white; the key colour is magenta.
  kit::Image sheet(4, 2);
  const uint32_t colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  // Frame f starts at column (f % 2) * 2 of row f / 2, so f = 3 fills pixels 2 and 3 of the second
  // row.
  for (int f = 0; f < 4; ++f)
    for (int i = 0; i < 2; ++i) sheet.at((f % 2) * 2 + i, f / 2) = 0xFF000000u | colours[f];
  sheet.at(3, 1) = 0xFFFF00FF; // the second pixel of frame 4 is the key
  SDL_Surface* surface = kit::surfaceFromImage(sheet).release();
  SDL_SaveBMP(surface, (dir_ / "Sheet.bmp").c_str());
  SDL_FreeSurface(surface);
  OE_RegProcedure(OE_PROC_LOAD, [] {
    // Magenta reads the same in blue-green-red and red-green-blue order, so this case does not
    // depend on the byte order of the key.
    gTex = Tex_LoadFromFile("sheet.BMP", 0xFF00FF, 0); // found in any case
    Tex_SetFramesSize(gTex, 2, 1);
  });
  OE_RegProcedure(OE_PROC_DRAW, [] {
    Pr2D_Rect(0, 0, 64, 48, 0x808080, 255, 1);
    // Each 2 x 1 frame is drawn 8 x 4, so one source pixel becomes four columns. Frame 4 starts at
    // x = 30: x = 31 shows its white pixel and x = 37 its keyed one.
    for (int f = 1; f <= 5; ++f) ASprite_Draw(gTex, (f - 1) * 10.0f, 0, 8, 4, f, 255, 0, 1);
  });
  run(1);
  ASSERT_NE(gTex, 0);
  const kit::Image shot = screenshot();
  // Stops here if no full picture was read, since the checks below index straight into its pixels.
  ASSERT_EQ(shot.width, 64);
  EXPECT_EQ(rgbAt(shot, 1, 1), 0xFF0000u);
  EXPECT_EQ(rgbAt(shot, 11, 1), 0x00FF00u);
  EXPECT_EQ(rgbAt(shot, 21, 1), 0x0000FFu);
  EXPECT_EQ(rgbAt(shot, 31, 1), 0xFFFFFFu);
  EXPECT_EQ(rgbAt(shot, 37, 1), 0x808080u); // the keyed half of frame 4
  EXPECT_EQ(rgbAt(shot, 41, 1), 0x808080u); // there is no frame 5
}

TEST_F(Engine, ColoursAreBlueGreenRed) {
  OE_RegProcedure(OE_PROC_DRAW, [] {
    Pr2D_Rect(0, 0, 10, 10, 0x0000FF, 255, 1);  // red
    Pr2D_Rect(10, 0, 10, 10, 0xFF0000, 255, 1); // blue
    Pr2D_Rect(20, 0, 10, 10, 0xFFFFFF, 255, 0); // outline only
    Pr2D_Circle(40, 20, 5, 0x00FF00, 255, 8, 3);
  });
  run(1);
  const kit::Image shot = screenshot();
  // Drawing takes blue-green-red but rgbAt gives red-green-blue, so a fill of 0x0000FF reads back
  // as 0xFF0000.
  EXPECT_EQ(rgbAt(shot, 5, 5), 0xFF0000u);
  EXPECT_EQ(rgbAt(shot, 15, 5), 0x0000FFu);
  EXPECT_EQ(rgbAt(shot, 20, 5), 0xFFFFFFu);
  EXPECT_EQ(rgbAt(shot, 25, 5), 0x000000u);
  EXPECT_EQ(rgbAt(shot, 40, 20), 0x00FF00u);
  // Ten pixels above the circle's centre, beyond its radius of 5, so the background must remain.
  EXPECT_EQ(rgbAt(shot, 40, 10), 0x000000u);
}

TEST_F(Engine, DrawingBetweenBeginAndEndGoesIntoTheTexture) {
  // The last argument has no effect here, because Tex_CreateZero ignores its flags.
  OE_RegProcedure(OE_PROC_LOAD, [] { gTex = Tex_CreateZero(8, 8, 138); });
  OE_RegProcedure(OE_PROC_DRAW, [] {
    // The third argument clears the texture to transparent black, so every frame starts from an
    // empty one.
    Tex_BeginRenderIn(gTex, 0, 1, 0);
    Pr2D_Rect(0, 0, 8, 8, 0x00FF00, 255, 1);
    Pr2D_Pixel(0, 0, 0x0000FF, 255);
    Tex_EndRenderIn();
    SSprite_Draw(gTex, 16, 16, 16, 16, 255, 0, 1); // drawn twice the size
  });
  run(1);
  const kit::Image shot = screenshot();
  EXPECT_EQ(rgbAt(shot, 8, 8), 0u);           // nothing went to the screen directly
  EXPECT_EQ(rgbAt(shot, 24, 24), 0x00FF00u);
  EXPECT_EQ(rgbAt(shot, 16, 16), 0xFF0000u);  // the red pixel, scaled
}

TEST_F(Engine, BlendModeFiveMultipliesAndZeroBlendsAgain) {
  OE_RegProcedure(OE_PROC_LOAD, [] {
    // Filled once at load; the drawing procedure only reads it, first multiplied and then blended.
    gTex = Tex_CreateZero(4, 4, 266);
    Tex_BeginRenderIn(gTex, 0, 1, 0);
    Pr2D_Rect(0, 0, 4, 4, 0x808080, 255, 1);
    Tex_EndRenderIn();
  });
  OE_RegProcedure(OE_PROC_DRAW, [] {
    Pr2D_Rect(0, 0, 64, 48, 0x00C8FF, 255, 1); // rgb ff c8 00
    FX_SetBlendMode(BLEND_MULTIPLY);
    SSprite_Draw(gTex, 0, 0, 32, 48, 255, 0, 1);
    // The mode holds for later drawing until it is changed, so it is put back before the second
    // sprite.
    FX_SetBlendMode(BLEND_NORMAL);
    SSprite_Draw(gTex, 32, 0, 32, 48, 128, 0, 1);
  });
  run(1);
  const kit::Image shot = screenshot();
  const uint32_t multiplied = rgbAt(shot, 10, 10);
  // Multiplying by grey 0x80 halves each channel: 255 * 128 / 255 = 128, 200 * 128 / 255 is about
  // 100 (0x64), and 0 stays 0. The tolerance allows for rounding in the renderer.
  EXPECT_NEAR(int(kit::redOf(multiplied)), 0x80, 2);
  EXPECT_NEAR(int(kit::greenOf(multiplied)), 0x64, 2);
  EXPECT_EQ(int(kit::blueOf(multiplied)), 0);
  const uint32_t blended = rgbAt(shot, 40, 10); // half of grey over the orange
  EXPECT_NEAR(int(kit::redOf(blended)), (0xFF + 0x80) / 2, 3);
  // Blue comes from the grey alone: 128 at an opacity of 128 / 255 is about 64, over a background
  // with no blue.
  EXPECT_NEAR(int(kit::blueOf(blended)), 0x40, 3);
}

TEST_F(Engine, EffectsFaceAPictureTheFourWays) {
  // 4 x 2 picture: the right half of the top row red, everything else black: "facing right".
  kit::Image picture(4, 4, 0xFF000000u);
  // Reddens the upper two pixels of the last column of a 4 x 4 picture. Drawn 8 x 8 and unturned,
  // that is x 6 to 7 and y 0 to 3, off-centre both ways, so a wrong turn or mirroring shows.
  picture.at(3, 0) = picture.at(3, 1) = 0xFFFF0000u;
  SDL_Surface* surface = kit::surfaceFromImage(picture).release();
  SDL_SaveBMP(surface, (dir_ / "p.bmp").c_str());
  SDL_FreeSurface(surface);
  // The key is white, which the picture does not contain, so no pixel becomes transparent.
  OE_RegProcedure(OE_PROC_LOAD, [] { gTex = Tex_LoadFromFile("p.bmp", 0xFFFFFF, 266); });
  OE_RegProcedure(OE_PROC_DRAW, [] {
    SSprite_Draw(gTex, 0, 0, 8, 8, 255, 0, 1);    // right
    SSprite_Draw(gTex, 10, 0, 8, 8, 255, 90, 5);  // down
    SSprite_Draw(gTex, 20, 0, 8, 8, 255, 0, 3);   // left
    SSprite_Draw(gTex, 30, 0, 8, 8, 255, 90, 7);  // up
  });
  run(1);
  const kit::Image s = screenshot();
  EXPECT_EQ(rgbAt(s, 7, 1), 0xFF0000u);   // right edge
  // A quarter turn alone would bring the red from (7, 1) to (6, 7) or (1, 0), never to (1, 7), so
  // effect 5 has to mirror the picture as well.
  EXPECT_EQ(rgbAt(s, 10 + 1, 7), 0xFF0000u); // bottom edge
  EXPECT_EQ(rgbAt(s, 20, 1), 0xFF0000u);  // left edge
  EXPECT_EQ(rgbAt(s, 30 + 1, 0), 0xFF0000u); // top edge
  EXPECT_EQ(rgbAt(s, 30 + 1, 7), 0u);
}

TEST_F(Engine, ATextIsAsWideAsItsAdvancesAndCyrillicIsDrawn) {
  // Two glyphs: 'A' 3 wide advancing 4, Cyrillic "Ж" (0xC6) 5 wide advancing 6.
  writePicture("font.bmp", 8, 6, 0xFFFFFF, 0xFFFFFF);
  // The second glyph starts at x = 3 and is 5 wide, ending exactly at the picture's width of 8.
  // The space has no pixels, only an advance.
  std::ofstream(dir_ / "font.ofi") << "ofi 1\nheight 6\n# code x y w h offset advance\n65 0 0 3 6 0 4\n198 3 0 5 6 0 6\n32 0 0 0 0 0 3\n";
  OE_RegProcedure(OE_PROC_LOAD, [] { gTex = Text_LoadFontFromFile("font.bmp", "font.ofi", 0, 266); });
  static float widths[3];
  OE_RegProcedure(OE_PROC_DRAW, [] {
    // The space also ends the \xC6 escape; an A directly after it would be read as another hex
    // digit.
    widths[0] = Text_GetWidth(gTex, "A\xC6 A", 1.0f, 0);
    // Scale 2 doubles the advances: (4 + 6) * 2 = 20.
    widths[1] = Text_GetWidth(gTex, "A\xC6", 2.0f, 0);
    widths[2] = Text_GetWidth(gTex, "AA\r\nA", 1.0f, 1);
    Text_Draw(gTex, 10, 10, "\xC6", 1.0f, 0, 255, 0x0000FF);
  });
  run(1);
  ASSERT_NE(gTex, 0);
  EXPECT_FLOAT_EQ(widths[0], 4 + 6 + 3 + 4);
  EXPECT_FLOAT_EQ(widths[1], 20);
  EXPECT_FLOAT_EQ(widths[2], 10); // the widest line, with one pixel between characters
  const kit::Image s = screenshot();
  EXPECT_EQ(rgbAt(s, 12, 12), 0xFF0000u); // the colour tints the white glyph
}

TEST_F(Engine, ABadFontTableLoadsNoFont) {
  writePicture("font.bmp", 8, 6, 0xFFFFFF, 0xFFFFFF);
  static int fonts[7];
  std::ofstream(dir_ / "none.ofi") << "not a table\n";
  // A good table in a file larger than any table can sensibly be is not read.
  std::ofstream(dir_ / "huge.ofi") << "ofi 1\nheight 6\n65 0 0 3 6 0 4\n#" << std::string(kit::kMaxSettingsFileBytes, '#');
  std::ofstream(dir_ / "outside.ofi") << "ofi 1\nheight 6\n65 6 0 3 6 0 4\n";
  // A glyph's corner near the end of int's range: its right edge would overflow.
  std::ofstream(dir_ / "far.ofi") << "ofi 1\nheight 6\n65 2147483647 0 3 6 0 4\n";
  std::ofstream(dir_ / "low.ofi") << "ofi 1\nheight 6\n65 0 2147483646 3 6 0 4\n";
  std::ofstream(dir_ / "nums.ofi") << "ofi 1\nheight 6\n65 a b\n";
  OE_RegProcedure(OE_PROC_LOAD, [] {
    fonts[0] = Text_LoadFontFromFile("font.bmp", "none.ofi", 0, 0);
    fonts[1] = Text_LoadFontFromFile("font.bmp", "outside.ofi", 0, 0);
    fonts[2] = Text_LoadFontFromFile("font.bmp", "nums.ofi", 0, 0);
    fonts[3] = Text_LoadFontFromFile("font.bmp", "missing.ofi", 0, 0);
    fonts[4] = Text_LoadFontFromFile("font.bmp", "far.ofi", 0, 0);
    fonts[5] = Text_LoadFontFromFile("font.bmp", "low.ofi", 0, 0);
    fonts[6] = Text_LoadFontFromFile("font.bmp", "huge.ofi", 0, 0);
  });
  run(1);
  for (int f : fonts) EXPECT_EQ(f, 0);
}

// defense and arcade load their pictures here: a damaged GIF in place of one is no texture.
TEST_F(Engine, ADamagedGifIsNoTexture) {
  writeDamagedGif(dir_ / "damaged.bmp");
  gTex = -1;
  OE_RegProcedure(OE_PROC_LOAD, [] { gTex = Tex_LoadFromFile("damaged.bmp", 0xFF00FF, 0); });
  run(1);
  EXPECT_EQ(gTex, 0);
}

TEST(EngineUtilities, AnglesDistancesNumbersAndRectangles) {
  EXPECT_NEAR(M_Sin(90), 1, 1e-6);
  EXPECT_NEAR(M_Cos(180), -1, 1e-6);
  EXPECT_FLOAT_EQ(M_Distance(0, 0, 3, 4), 5);
  // Moving by (-cos, -sin) of the found angle leads from the first point to the second.
  const float a = M_FindAngle(10, 10, 4, 18);
  // The offset from the second point to the first is (6, -8), of length 10, so cos is 0.6 and sin
  // is -0.8: 10 - 6 = 4 and 10 + 8 = 18.
  EXPECT_NEAR(10 - M_Cos(a) * 10, 4, 1e-4);
  EXPECT_NEAR(10 - M_Sin(a) * 10, 18, 1e-4);
  EXPECT_STREQ(U_IntToStr(-42), "-42");
  EXPECT_EQ(U_StrToInt(" 17 x"), 17);
  EXPECT_EQ(U_StrToInt("x"), 0);
  // Fits a long long but not an int, so it is clamped, not cut down to its low bits.
  EXPECT_EQ(U_StrToInt("99999999999"), INT_MAX);
  // The two calls may run in either order before their texts are copied, so the second result must
  // not overwrite the first.
  const std::string both = std::string(U_FloatToStr(512)) + " " + U_FloatToStr(1.5f);
  EXPECT_EQ(both, "512 1.5");
  EXPECT_EQ(Col_PointInAABB(5, 5, 0, 0, 5, 5), 1);
  EXPECT_EQ(Col_PointInAABB(5.1f, 5, 0, 0, 5, 5), 0);
  EXPECT_EQ(Col_AABB(0, 0, 10, 10, 9, 9, 5, 5), 1);
  EXPECT_EQ(Col_AABB(0, 0, 10, 10, 10, 0, 5, 5), 0); // touching only
}

TEST(EngineUtilities, IniKeysAreReadFromTheLoadedFile) {
  // The process id keeps test processes running at the same time from sharing one file.
  const auto file = std::filesystem::temp_directory_path() / ("omega_ini_" + std::to_string(getpid()) + ".ini");
  // The temporary stream closes at the end of this statement, so the text is on disk before it is
  // loaded.
  std::ofstream(file) << "[lvl]\ncount=8\nname=Zorbit\nspeed=1.5\n";
  EXPECT_EQ(INI_LoadFromFile(file.c_str()), 1);
  // The file says [lvl]: section names match in any case.
  EXPECT_EQ(INI_ReadKeyInt("LVL", "count"), 8);
  EXPECT_STREQ(INI_ReadKeyStr("lvl", "name"), "Zorbit");
  EXPECT_FLOAT_EQ(INI_ReadKeyFloat("lvl", "speed"), 1.5f);
  EXPECT_EQ(INI_ReadKeyInt("lvl", "missing"), 0);
  std::filesystem::remove(file);
  EXPECT_EQ(INI_LoadFromFile(file.c_str()), 0);
}

TEST(EngineSoundHandles, PlaysSilentlyWithoutADevice) {
  // SDL_AUDIODRIVER=dummy: loading fails for a missing file, everything else is quiet.
  EXPECT_EQ(Snd_LoadFromFile("missing.wav", 2), 0);
  // A handle that was never given out plays nothing and returns 0. The two calls after it only
  // have to return.
  EXPECT_EQ(Snd_Play(12345, 0, 0, 0, 0), 0);
  Media_SetVolume(-500);
  Media_Stop();
}

TEST(EngineArgs, HelpAndUnknownOptionsEndTheProgram) {
  const char* help[] = {"arcade", "--help"};
  // The result is an exit code, 0 after help and 2 for bad options, while -1 means carry on. The
  // count includes the program name.
  EXPECT_EQ(OE_SetProgramArgs(2, help), 0);
  const char* unknown[] = {"arcade", "--bogus"};
  EXPECT_EQ(OE_SetProgramArgs(2, unknown), 2);
  const char* bad[] = {"arcade", "--frames", "x"};
  EXPECT_EQ(OE_SetProgramArgs(3, bad), 2);
  const char* fine[] = {"arcade", "--frames", "3", "--state", "s.txt"};
  EXPECT_EQ(OE_SetProgramArgs(5, fine), -1);
}

} // namespace
