#pragma once
// The entry points of the OMEGA engine: the one list both sides are built from. The engine
// exports each as an extern "C" function of this name and type; the binding looks each up by
// name into a table of function pointers. Handles are ints (0 = none); colours are 0xBBGGRR;
// alpha 0..255; angles in degrees, clockwise on the screen; 8-bit texts are Windows-1251.
//
// OMEGA_ENTRY_POINTS(X) calls X(return type, name, (parameters)) once per entry point.

#include <cstdint>

extern "C" {

// A procedure the engine calls: a loop stage, a timer, a console command.
typedef void (*OE_Procedure)();
// A console procedure: gets the rest of the typed line (Windows-1251, without the command).
typedef void (*OE_TextProcedure)(const char* argument);

// A source rectangle inside a texture, in its pixels.
struct OE_Rect {
  float x, y, w, h;
};

} // extern "C"

// Procedure kinds for OE_RegProcedure.
enum : int {
  OE_PROC_DRAW = 0,      // each frame, between clearing and presenting
  OE_PROC_LOAD = 1,      // once, after the window opens and before the first frame
  OE_PROC_CLOSE = 2,     // the window's close request (without one, the request quits)
  OE_PROC_LOADING = 3,   // drawn once while OE_PROC_LOAD runs, as the loading picture
};

// Sprite and tile effects (bit flags). FX_BLEND draws with the texture's alpha; the flips
// mirror the picture before it is rotated. So a picture facing right shows facing:
// right with 1, left with 3, down with 5 at 90 degrees, up with 7 at 90 degrees.
enum : int {
  FX_BLEND = 1,
  FX_FLIP_X = 2,
  FX_FLIP_Y = 4,
};

// Texture loading: the colour key (0xBBGGRR) makes its colour transparent in a picture without
// an alpha channel of its own (BMP, JPEG); a picture with alpha (32-bit BMP, TGA, PNG) keeps
// it. A key of 0xFFFFFFFF or the flag TEX_NO_KEY means no key. Other flag bits are accepted
// and have no effect here. Textures from Tex_CreateZero start transparent black.
enum : int {
  TEX_NO_KEY = 0x100000,
};

// Blend modes for FX_SetBlendMode.
enum : int {
  BLEND_NORMAL = 0,
  BLEND_MULTIPLY = 5,  // destination times source: a dark picture darkens what is under it
};

#define OMEGA_ENTRY_POINTS(X)                                                                   \
  /* The loop */                                                                                \
  X(void, OE_RegProcedure, (int kind, OE_Procedure procedure))                                  \
  X(int, Timer_Create, (OE_Procedure procedure, int intervalMs, int n))                         \
  X(void, OE_SetScreenOptions, (int width, int height, int bpp, int frequency, int fullscreen,  \
                                int vsync))                                                     \
  X(void, OE_ChangeScreenOptions, (int width, int height, int bpp, int frequency,               \
                                   int fullscreen, int vsync))                                  \
  X(void, OE_SetWndName, (const char* name))                                                    \
  X(void, OE_ShowCursor, (int show))                                                            \
  X(int, OE_Init, (int flags, int reserved))                                                    \
  X(void, OE_Quit, ())                                                                          \
  /* Ours: the program's arguments (the harness options) before OE_Init. Returns -1 to go on,   \
     else the exit status to end with (0 after --help, 2 for a bad option). */                  \
  X(int, OE_SetProgramArgs, (int argc, const char* const* argv))                                \
  /* Textures */                                                                                \
  X(int, Tex_LoadFromFile, (const char* file, uint32_t colourKey, int flags))                   \
  X(void, Tex_SetFramesSize, (int tex, int frameWidth, int frameHeight))                        \
  X(int, Tex_CreateZero, (int width, int height, int flags))                                    \
  X(void, Tex_BeginRenderIn, (int tex, int reserved, int clear, int reserved2))                 \
  X(void, Tex_EndRenderIn, ())                                                                  \
  X(void, Tex_Free, (int tex))                                                                  \
  /* Sprites: top-left corner, drawn w x h */                                                   \
  X(void, SSprite_Draw, (int tex, float x, float y, float w, float h, int alpha, float angle,   \
                         int fx))                                                               \
  X(void, ASprite_Draw, (int tex, float x, float y, float w, float h, int frame, int alpha,     \
                         float angle, int fx))                                                  \
  X(void, CSprite_Draw, (int tex, float x, float y, float w, float h, OE_Rect source,           \
                         int alpha, float angle, int fx))                                       \
  X(void, STile_Draw, (int tex, float x, float y, int tileWidth, int tileHeight, int nx,        \
                       int ny, int alpha, int fx))                                              \
  /* Shapes */                                                                                  \
  X(void, Pr2D_Rect, (float x, float y, float w, float h, uint32_t colour, int alpha,           \
                      int fill))                                                                \
  X(void, Pr2D_Pixel, (float x, float y, uint32_t colour, int alpha))                           \
  X(void, Pr2D_Circle, (float x, float y, float radius, uint32_t colour, int alpha,             \
                        int quality, int fill))                                                 \
  X(void, FX_SetBlendMode, (int mode))                                                          \
  /* Text */                                                                                    \
  X(int, Text_LoadFontFromFile, (const char* picture, const char* table, uint32_t colourKey,    \
                                 int flags))                                                    \
  X(void, Text_Draw, (int font, float x, float y, const char* text, float scale, int spacing,   \
                      int alpha, uint32_t colour))                                              \
  X(float, Text_GetWidth, (int font, const char* text, float scale, int spacing))               \
  /* Input: buttons 1 left, 0 right, 2 middle; keys are virtual-key codes. Mouse_Click and     \
     Mouse_Press each report a release once (separately); Key_Press a key going down once. A   \
     report waits for the first call, but not beyond the next timer step and frame. While the  \
     console is open the game sees no keys. Key_EndReadText gives the text read so far (the    \
     reading goes on); Key_LoadLayout takes "00000419" (Russian) or "00000409" (English). */   \
  X(int, Mouse_X, ())                                                                           \
  X(int, Mouse_Y, ())                                                                           \
  X(int, Mouse_Down, (int button))                                                              \
  X(int, Mouse_Click, (int button))                                                             \
  X(int, Mouse_Press, (int button))                                                             \
  X(int, Key_Down, (int vk))                                                                    \
  X(int, Key_Press, (int vk))                                                                   \
  X(void, Key_BeginReadText, (const char* text))                                                \
  X(const char*, Key_EndReadText, ())                                                           \
  X(void, Key_LoadLayout, (const char* layout))                                                 \
  /* Sound: volumes in 1/100 dB, 0 loudest, -10000 silent */                                    \
  X(int, Snd_Init, ())                                                                          \
  X(int, Snd_LoadFromFile, (const char* file, int copies))                                      \
  X(int, Snd_Play, (int snd, int loop, int volume, int pan, int frequency))                     \
  X(int, Media_Play, (const char* file, int loop))                                              \
  X(void, Media_SetVolume, (int volume))                                                        \
  X(void, Media_Stop, ())                                                                       \
  /* Utilities. Returned texts stay valid until 16 more texts have been returned */            \
  X(float, M_Sin, (float degrees))                                                              \
  X(float, M_Cos, (float degrees))                                                              \
  X(float, M_Distance, (float x1, float y1, float x2, float y2))                                \
  X(float, M_FindAngle, (float x1, float y1, float x2, float y2))                               \
  X(const char*, U_IntToStr, (int value))                                                       \
  X(int, U_StrToInt, (const char* text))                                                        \
  X(const char*, U_FloatToStr, (float value))                                                   \
  X(int, INI_LoadFromFile, (const char* file))                                                  \
  X(int, INI_ReadKeyInt, (const char* section, const char* key))                                \
  X(const char*, INI_ReadKeyStr, (const char* section, const char* key))                        \
  X(float, INI_ReadKeyFloat, (const char* section, const char* key))                            \
  X(int, Col_PointInAABB, (float px, float py, float x, float y, float w, float h))             \
  X(int, Col_AABB, (float x1, float y1, float w1, float h1, float x2, float y2, float w2,       \
                    float h2))                                                                  \
  /* Console: Console_SetOptions (font, x, y, lines kept, text colour, background alpha) */   \
  X(void, Console_Active, (int active))                                                         \
  X(int, Console_IsActive, ())                                                                  \
  X(void, Console_SetOptions, (int font, int x, int y, int lines, uint32_t colour,              \
                               int backgroundAlpha))                                            \
  X(void, Console_RegCommand, (const char* name, OE_Procedure procedure))                       \
  X(void, Console_RegProcedure, (const char* name, OE_TextProcedure procedure))                 \
  X(void, Console_AddString, (const char* text))                                                \
  X(void, Console_Draw, ())
