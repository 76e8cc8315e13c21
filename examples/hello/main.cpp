// hello: the smallest program on the kit. A square moves with the arrow keys (2 pixels per
// 20 ms tick while a key is held) or jumps to a mouse click, a 1 s timer counts seconds, and
// a line of text is drawn with a system font.

#include <kit/app.h>
#include <kit/harness.h>
#include <kit/text.h>
#include <kit/texture.h>
#include <kit/vkeys.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kSquare = 32;
constexpr int kStep = 2;

struct World {
  int x = 40;
  int y = 100;
  int seconds = 0;

  void tick(const kit::Input& input) {
    if (input.keyDown(kit::vk::Left)) x -= kStep;
    if (input.keyDown(kit::vk::Right)) x += kStep;
    if (input.keyDown(kit::vk::Up)) y -= kStep;
    if (input.keyDown(kit::vk::Down)) y += kStep;
    x = std::clamp(x, 0, kWidth - kSquare);
    y = std::clamp(y, 0, kHeight - kSquare);
  }
};

void drawBackground(SDL_Renderer* renderer) {
  // A vertical gradient from deep blue to teal.
  for (int y = 0; y < kHeight; y += 4) {
    auto t = static_cast<float>(y) / kHeight;
    SDL_Color c{static_cast<Uint8>(20 + 10 * t), static_cast<Uint8>(30 + 90 * t), static_cast<Uint8>(90 + 40 * t), 255};
    kit::fillRect(renderer, {0, static_cast<float>(y), kWidth, 4}, c, kit::Blend::None);
  }
}

} // namespace

int main(int argc, char** argv) {
  if (std::optional<int> exit = kit::checkProgramArgs(argc, argv, "hello")) return *exit;
  kit::App app(argc, argv, {.window = {.title = "hello", .width = kWidth, .height = kHeight}});
  if (!app.ok()) return 1;

  World world;
  kit::Font font = kit::Font::open("Tahoma", 16);
  app.timers().add(20, [&] { world.tick(app.input()); });
  app.timers().add(1000, [&] { ++world.seconds; });
  app.input().onEvent = [&](const kit::InputEvent& e) {
    if (e.type == kit::InputEvent::Type::MouseDown && e.button == kit::MouseButton::Left) {
      world.x = std::clamp(e.x - kSquare / 2, 0, kWidth - kSquare);
      world.y = std::clamp(e.y - kSquare / 2, 0, kHeight - kSquare);
    }
    if (e.type == kit::InputEvent::Type::KeyDown && e.vk == kit::vk::Escape) app.quit();
  };

  app.onFrame([&] {
    SDL_Renderer* r = app.renderer();
    drawBackground(r);
    // The square: a multiplied drop shadow, an orange body and an additive highlight stripe.
    auto x = static_cast<float>(world.x), y = static_cast<float>(world.y);
    kit::fillRect(r, {x + 5, y + 5, kSquare, kSquare}, {90, 90, 120, 255}, kit::Blend::Multiply);
    kit::fillRect(r, {x, y, kSquare, kSquare}, {255, 150, 30, 255});
    kit::fillRect(r, {x + 4, y + 4, kSquare - 8, 4}, {0, 70, 60, 255}, kit::Blend::Additive);
    font.draw(r, "Привет! Seconds: " + std::to_string(world.seconds), 8, 8, {255, 255, 255, 255});
  });
  return app.run();
}
