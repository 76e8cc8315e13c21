// Drawing through a real OpenGL context: textures of any size the right way up with their
// alpha and repetition, Set2D's pixel coordinates, text that leaves the state as it was.
#include <exgine/exgine.h>

#include <kit/image.h>
#include <kit/screenshot.h>

#include "damaged_gif.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ExgineRender : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("exgine_render_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    exgine::exFree();
    fs::remove_all(dir_);
  }
  // Runs one frame of a 64 x 48 window; draw runs inside the render procedure.
  void frame(const std::function<void(exgine::Engine*)>& draw) {
    const std::string data = "--data=" + dir_.string();
    const char* argv[] = {"rendertest", "--frames", "1", data.c_str()};
    exgine::Engine* eX = exgine::exInit("log.txt", 0, 4, argv);
    eX->SetProc(exgine::PROC_INIT, [eX] { eX->wnd()->SetMode(false, 64, 48, 32, 60); });
    eX->SetProc(exgine::PROC_RENDER, [eX, &draw] {
      eX->render()->Clear(true, true, false);
      eX->render()->Set2D(64, 48);
      draw(eX);
      pixels_ = kit::readGLPixels(64, 48);
    });
    ASSERT_EQ(eX->MainLoop(50), 0);
  }
  uint32_t at(int x, int y) const { return pixels_.at(x, y) & 0xFFFFFF; }
  void writePicture(const std::string& name, const kit::Image& image) {
    ASSERT_TRUE(kit::savePng(dir_ / name, image));
  }
  static void quad(float x0, float y0, float x1, float y1, float u1 = 1, float v1 = 1) {
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0); glVertex2f(x0, y0);
    glTexCoord2f(u1, 0); glVertex2f(x1, y0);
    glTexCoord2f(u1, v1); glVertex2f(x1, y1);
    glTexCoord2f(0, v1); glVertex2f(x0, y1);
    glEnd();
  }

  fs::path dir_;
  static inline kit::Image pixels_;
};

// 3 x 2: red green blue on top, then white, black, half-transparent white.
kit::Image sample() {
  kit::Image img(3, 2);
  img.at(0, 0) = 0xFFFF0000; img.at(1, 0) = 0xFF00FF00; img.at(2, 0) = 0xFF0000FF;
  img.at(0, 1) = 0xFFFFFFFF; img.at(1, 1) = 0xFF000000; img.at(2, 1) = 0x00FFFFFF;
  return img;
}

TEST_F(ExgineRender, TextureOfAnySizeIsTheRightWayUpWithAlphaAndRepeat) {
  writePicture("Pic.png", sample());
  unsigned missing = 1;
  frame([&](exgine::Engine* eX) {
    unsigned t = eX->tex()->Load("pic.PNG", false, false, 0); // nearest, any case
    missing = eX->tex()->Load("none.png", false, false, 0);
    ASSERT_NE(t, 0u);
    glColor3f(0.2f, 0.2f, 0.2f);
    glBegin(GL_QUADS); glVertex2f(0, 0); glVertex2f(64, 0); glVertex2f(64, 48); glVertex2f(0, 48); glEnd();
    glColor3f(1, 1, 1);
    eX->render()->Blend(1);
    eX->tex()->Enable(t, 0);
    quad(0, 0, 30, 20);                 // once: 10 x 10 texels
    quad(32, 0, 62, 20, 2, 1);          // twice across: 5 x 10 texels
    eX->tex()->Disable(0);
    eX->render()->Blend(0);
  });
  EXPECT_EQ(missing, 0u);
  EXPECT_EQ(at(5, 5), 0xFF0000u);   // top row at the top
  EXPECT_EQ(at(15, 5), 0x00FF00u);
  EXPECT_EQ(at(25, 5), 0x0000FFu);
  EXPECT_EQ(at(5, 15), 0xFFFFFFu);
  EXPECT_EQ(at(15, 15), 0x000000u);
  EXPECT_EQ(at(25, 15), 0x333333u); // alpha 0: the grey under it shows
  EXPECT_EQ(at(34, 5), 0xFF0000u);  // repeated
  EXPECT_EQ(at(49, 5), 0xFF0000u);
  EXPECT_EQ(at(59, 5), 0x0000FFu);
}

// Tarkelm's pictures load here: a damaged GIF in place of one is no texture, and said in the log.
TEST_F(ExgineRender, ADamagedGifIsNoTexture) {
  writeDamagedGif(dir_ / "damaged.bmp");
  unsigned texture = 1;
  frame([&](exgine::Engine* eX) { texture = eX->tex()->Load("damaged.bmp", false, false, 0); });
  EXPECT_EQ(texture, 0u);
}

TEST_F(ExgineRender, TextIsDrawnInTheCurrentColourAndLeavesTheStateAsFound) {
  GLint before[4] = {}, after[4] = {};
  GLfloat colour[4] = {};
  GLboolean blend = GL_TRUE, texturing = GL_TRUE;
  int width = 0;
  frame([&](exgine::Engine* eX) {
    int font = eX->render()->Font()->Create("Times New Roman", 12, 0, 512);
    EXPECT_EQ(font, 1);
    glColor4f(0, 1, 0, 1);
    glTranslatef(3, 0, 0);
    glGetIntegerv(GL_VIEWPORT, before);
    eX->render()->TextOut(font, "WWW", 2, 2);
    eX->render()->TextOut(0, "FPS:50", 2, 30);
    width = eX->render()->TextWidth(font, "WWW");
    glGetIntegerv(GL_VIEWPORT, after);
    glGetFloatv(GL_CURRENT_COLOR, colour);
    blend = glIsEnabled(GL_BLEND);
    texturing = glIsEnabled(GL_TEXTURE_2D);
    GLfloat model[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, model);
    EXPECT_EQ(model[12], 3.0f); // the model view kept its move
  });
  EXPECT_EQ(std::vector<GLint>(before, before + 4), std::vector<GLint>(after, after + 4));
  EXPECT_EQ(colour[1], 1.0f);
  EXPECT_EQ(blend, GL_FALSE);
  EXPECT_EQ(texturing, GL_FALSE);
  EXPECT_GT(width, 15);
  int green = 0, other = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      uint32_t p = at(x, y);
      if ((p & 0xFF00FF) != 0) ++other;
      else if ((p & 0xFF00) > 0x8000) ++green;
    }
  EXPECT_GT(green, 20); // both lines are there, in green only
  EXPECT_EQ(other, 0);
}

} // namespace
