/*
 * Keeps a whole game in the Game struct passed to each function, from reading a level's map to
 * moving the fish and handling console commands. LoadLevel puts a parsed map into the state.
 * InitPoints and InitFish then copy the food and the fish's start from it, so they must run after
 * it. In play, ArcadeTick moves the fish, then the arrows, then collects food, which may call
 * NextLevel. Map reading reports failure through return values, and LoadLevel turns the reason
 * into a console line.
 */
#include "arcade_rules.h"

#include <kit/file_read.h>
#include <kit/ini.h>
#include <kit/paths.h>
#include <kit/translation.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace arcade {

bool pointInRect(float px, float py, const Rect& r) {
  return px >= r.x && px <= r.x + r.w && py >= r.y && py <= r.y + r.h;
}

bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

namespace {

// The largest well-formed file: a count byte, 255 walls of 16 bytes, a count byte, 255 points of 8
// bytes and an 8-byte start, 6130 bytes in all.
constexpr size_t kMaxMapFile = 1 + 255 * 16 + 1 + 255 * 8 + 8;

// Holds a reference to the bytes, so the vector must outlive the reader.
class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  bool byte(uint8_t& out) {
    if (at_ >= bytes_.size()) return false;
    out = bytes_[at_++];
    return true;
  }
  // A little-endian float32, doubled; false when short or not finite.
  bool coordinate(float& out) {
    if (at_ + 4 > bytes_.size()) return false;
    const uint32_t bits = uint32_t(bytes_[at_]) | uint32_t(bytes_[at_ + 1]) << 8 | uint32_t(bytes_[at_ + 2]) << 16 |
                          uint32_t(bytes_[at_ + 3]) << 24;
    at_ += 4;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    // Magnitudes above a million are refused too. The position has already advanced by then, so
    // the caller must stop at the first false.
    if (!std::isfinite(value) || std::fabs(value) > 1e6f) return false;
    out = value * 2;
    return true;
  }
  bool atEnd() const { return at_ == bytes_.size(); }

 private:
  const std::vector<uint8_t>& bytes_;
  size_t at_ = 0;
};

// The inverse of the byte order Reader::coordinate expects: 1.0f goes out as 00 00 80 3F.
void putFloat(std::vector<uint8_t>& out, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

bool fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

// Adding 3 modulo 4 steps back by one without going negative: Right (0) turned counterclockwise is
// (0 + 3) % 4 = 3, Up.
uint8_t turned(uint8_t dir, bool clockwise) { return static_cast<uint8_t>((dir + (clockwise ? 1 : 3)) % 4); }

void turn(Fish& fish) { fish.dir = turned(fish.dir, fish.clockwise != 0); }

} // namespace

// Once a read fails, ok stays false and skips all later reads, and the partly filled map is
// dropped. The two counts fix the exact length: 1 wall and 2 points need 1 + 16 + 1 + 16 + 8 = 42
// bytes.
std::optional<Map> parseMap(const std::vector<uint8_t>& bytes, std::string* error) {
  Map map;
  Reader in(bytes);
  uint8_t walls = 0, points = 0;
  bool ok = in.byte(walls);
  for (int i = 0; ok && i < walls; ++i) {
    Rect r;
    ok = in.coordinate(r.x) && in.coordinate(r.y) && in.coordinate(r.w) && in.coordinate(r.h);
    map.walls.push_back(r);
  }
  ok = ok && in.byte(points);
  for (int i = 0; ok && i < points; ++i) {
    float x = 0, y = 0;
    ok = in.coordinate(x) && in.coordinate(y);
    map.points.emplace_back(x, y);
  }
  ok = ok && in.coordinate(map.startX) && in.coordinate(map.startY);
  if (!ok) {
    fail(error, bytes.size() > kMaxMapFile ? _("файл слишком велик") : _("файл короче, чем нужно, или в нём не число"));
    return std::nullopt;
  }
  if (!in.atEnd()) {
    fail(error, _("файл длиннее, чем указывают его счётчики"));
    return std::nullopt;
  }
  return map;
}

std::optional<Map> readMap(const std::filesystem::path& file, std::string* error) {
  std::string bytes;
  try {
    bytes = kit::readFileLimited(kit::findFile(file), kMaxMapFile);
  } catch (const kit::FileReadError& e) {
    const bool tooLarge = e.reason() == kit::FileReadError::Reason::TooLarge;
    fail(error, tooLarge ? _("файл слишком велик") : _("файл не открывается"));
    return std::nullopt;
  }
  return parseMap(std::vector<uint8_t>(bytes.begin(), bytes.end()), error);
}

std::vector<uint8_t> encodeMap(const Map& map) {
  std::vector<uint8_t> out;
  // The count is one byte, so walls past the 255th are left out, and the loop below must stop at
  // the same limit or the counts would not match the data. Points are treated alike.
  out.push_back(static_cast<uint8_t>(std::min<size_t>(map.walls.size(), 255)));
  for (size_t i = 0; i < map.walls.size() && i < 255; ++i)
    for (float v : {map.walls[i].x, map.walls[i].y, map.walls[i].w, map.walls[i].h}) putFloat(out, v / 2);
  out.push_back(static_cast<uint8_t>(std::min<size_t>(map.points.size(), 255)));
  for (size_t i = 0; i < map.points.size() && i < 255; ++i) {
    putFloat(out, map.points[i].first / 2);
    putFloat(out, map.points[i].second / 2);
  }
  putFloat(out, map.startX / 2);
  putFloat(out, map.startY / 2);
  return out;
}

std::filesystem::path mapFile(const Game& game, int level) {
  return game.dataDir / "map" / ("lvl" + std::to_string(level) + ".map");
}

// With a count of 0, NextLevel goes to level 1 and CommandSetLevel refuses every number.
int readLevelCount(const Game& game) {
  kit::IniFile ini(kit::findFile(game.dataDir / "map" / "maps.ini"));
  return ini.readInt("lvl", "count", 0);
}

void Load(Game& game) {
  game.levelCount = readLevelCount(game);
  game.screen = Menu;
  game.level = 1;
  LoadLevel(game);
  InitPoints(game);
  InitFish(game);
  InitArrows(game);
}

bool LoadLevel(Game& game) {
  std::string why;
  std::optional<Map> map = readMap(mapFile(game, game.level), &why);
  if (!map) {
    game.console.push_back(_("карта уровня ") + std::to_string(game.level) + _(" не прочитана: ") + why);
    // The caller has already changed level, so it is set back to match the map still in place.
    // Before any map has loaded there is no number to return to.
    if (game.mapLevel > 0) game.level = game.mapLevel;
    return false;
  }
  game.map = std::move(*map);
  game.mapLevel = game.level;
  game.levelChanged = true;
  return true;
}

void InitPoints(Game& game) {
  game.food.clear();
  for (const auto& [x, y] : game.map.points) game.food.push_back(Food{x, y});
  // Counts the map's points only. Clearing the list also drops food added with /setpoint.
  game.pointsLeft = static_cast<int>(game.map.points.size());
}

void InitFish(Game& game) {
  // Also resets the turning sense to clockwise, which ReturnFishToStart alone leaves as it was.
  game.fish = Fish{};
  ReturnFishToStart(game);
}

void ReturnFishToStart(Game& game) {
  game.fish.x = game.map.startX;
  game.fish.y = game.map.startY;
  game.fish.dir = Right;
  // As at the level's start: an arrow lying on the start steers the fish again.
  for (Arrow& a : game.arrows) a.holdsFish = false;
}

void InitArrows(Game& game) {
  // The arrows start at x = 102, 153 and so on to 306; being 50 wide, they lie one pixel apart.
  // Changing level does not call this, so arrows stay where the player put them.
  for (int i = 1; i <= kArrows; ++i) game.arrow(i) = Arrow{static_cast<float>((i + 1) * 51), 549};
  game.dragging = false;
  game.dragged = 0;
}

// After the last level it starts again at 1. If the map can't be read, the food and the fish are
// reset on the map still loaded.
void NextLevel(Game& game) {
  game.level = game.level < game.levelCount ? game.level + 1 : 1;
  LoadLevel(game);
  InitPoints(game);
  InitFish(game);
}

void ArcadeTick(Game& game, const StepInput& input) {
  switch (game.screen) {
    case Menu:
      game.menuFrame = game.menuFrame >= kMenuFrames ? 1 : game.menuFrame + 1;
      if (input.leftDown) {
        if (pointInRect(input.mouseX, input.mouseY, kPlayButton)) game.screen = Play;
        else if (pointInRect(input.mouseX, input.mouseY, kQuitButton)) game.quit = true;
      }
      break;
    case Play:
      if (input.escape) game.screen = Menu;
      if (input.space) ReturnFishToStart(game);
      game.stepCounter = game.stepCounter >= kStepsPerCycle ? 1 : game.stepCounter + 1;
      FishStep(game);
      DragArrows(game, input);
      CollectPoints(game);
      break;
    default:
      break;
  }
}

// Applies arrows first, then pushes the fish out of walls, then moves it. A move into a wall is
// therefore undone in the next step.
void FishStep(Game& game) {
  Fish& f = game.fish;
  // An arrow acts once, as the fish's centre enters it (or when it is turned over the fish).
  for (Arrow& a : game.arrows) {
    const bool inside = pointInRect(f.x + f.w / 2, f.y + f.h / 2, a.rect());
    if (inside && !a.holdsFish) {
      // Clockwise when the arrow points the fish's way or a quarter turn clockwise of it. A fish
      // going Right (0) meeting Down (1) gives (1 + 3) % 4 = 0, so 1; meeting Up or Left gives 0.
      f.clockwise = f.dir == a.dir || f.dir == (a.dir + 3) % 4 ? 1 : 0;
      f.dir = a.dir;
    }
    a.holdsFish = inside;
  }
  for (const Rect& w : game.map.walls) {
    if (!overlap(f.rect(), w)) continue;
    const float dx = (f.x + f.w / 2) - (w.x + w.w / 2);
    const float dy = (f.y + f.h / 2) - (w.y + w.h / 2);
    // Compares the overlap depths and pushes along the shallower axis. A fish at (60, 100) against
    // a 50 by 50 wall at (100, 100) overlaps 45 vertically and 5 horizontally, so x becomes 100 -
    // 45 - 1 = 54.
    if (std::fabs(std::fabs(dy) - (w.h / 2 + f.h / 2)) <= std::fabs(std::fabs(dx) - (w.w / 2 + f.w / 2)))
      f.y = dy >= 0 ? w.y + w.h + 1 : w.y - f.h - 1;
    else
      f.x = dx >= 0 ? w.x + w.w + 1 : w.x - f.w - 1;
    // Runs for each wall hit, and later walls are tested against the position already corrected,
    // so the walls' order matters.
    turn(f);
  }
  // At an edge the fish turns and is set one pixel inside, without moving on in that step. At x =
  // 978 the right edge is 1023, so it still moves to 983; the next step turns it and puts it back
  // at 978.
  switch (f.dir) {
    case Right:
      if (f.x + f.w < kScreenWidth) f.x += f.speed;
      else turn(f), f.x = kScreenWidth - 1 - f.w;
      break;
    case Down:
      if (f.y + f.h < kScreenHeight) f.y += f.speed;
      else turn(f), f.y = kScreenHeight - 1 - f.h;
      break;
    case Left:
      if (f.x > 0) f.x -= f.speed;
      else turn(f), f.x = 1;
      break;
    default:
      if (f.y > 0) f.y -= f.speed;
      else turn(f), f.y = 1;
      break;
  }
}

void DragArrows(Game& game, const StepInput& input) {
  const float mx = static_cast<float>(input.mouseX), my = static_cast<float>(input.mouseY);
  if (input.leftDown) game.dragging = true;
  // The arrow is chosen only while no drag is on, so carrying one across another does not swap
  // them. Where arrows overlap, the highest number wins.
  if (!game.dragging)
    for (int i = 1; i <= kArrows; ++i)
      if (pointInRect(mx, my, game.arrow(i).rect())) game.dragged = i;
  if (game.dragging && game.dragged > 0) {
    Arrow& a = game.arrow(game.dragged);
    a.x = mx - a.w / 2;
    a.y = my - a.h / 2;
  }
  // Comes after the move, so the arrow is left where the pointer is in the step of the release.
  if (input.leftReleased) game.dragging = false;
  if (input.rightClicked)
    for (Arrow& a : game.arrows)
      if (pointInRect(mx, my, a.rect())) {
        a.dir = static_cast<uint8_t>((a.dir + 1) % 4);
        a.holdsFish = false; // turned over the fish: it acts again
      }
}

void CollectPoints(Game& game) {
  game.levelCount = readLevelCount(game);
  for (Food& p : game.food) {
    if (!overlap(p.rect(), game.fish.rect())) continue;
    // Eaten food is moved beyond the 1024-pixel screen, not erased, so it still counts toward
    // kMaxPoints.
    p.x = 1100;
    ++game.score;
    if (!p.fromMap) continue;
    // Only eating a map point gets here, so a map without points is not finished by eating
    // /setpoint food.
    if (--game.pointsLeft < 1) {
      NextLevel(game);
      return; // the food list is the new level's now
    }
  }
}

std::vector<std::string> introductionLines() {
  const std::string indent(20, ' ');
  return {_("Zorbit - Мирон Сазонов"),
          _("Игра про жестокую и несправедливую жизнь рыбок"),
          _("управление: пкм - повернуть стрелку"),
          indent + _("лкм - перетащить стрелку"),
          indent + _("пробел - переместить рыбку в начальное положение стрелку"),
          indent + _("esc - выйти в главное меню"),
          _("введите в консоль /help для справки ")};
}

std::vector<std::string> helpLines() {
  const std::string percent(23, '%');
  return {percent,
          _("%%Дорогой игрок, вот что понимает консоль: %%"),
          _("если ввести в консоль слово(далее {С}) то случится действие (далее {D})"),
          percent,
          " ",
          _("{C}/lvlup {D} загрузить следующий уровень"),
          _("{C}/lvldown {D}загрузить предыдущий уровень"),
          _("{C}/setlvl n {D}загрузить n-ый уровень"),
          _("{C}/menu {D} пауза"),
          _("{C}/start {D} начать игру"),
          _("{C}/quit {D} выйти")};
}

void CommandLevelUp(Game& game) { NextLevel(game); }

// At level 1 this reloads level 1. If the map can't be read, the food and the fish stay as they
// are.
void CommandLevelDown(Game& game) {
  if (game.level > 1) --game.level;
  if (!LoadLevel(game)) return;
  InitPoints(game);
  InitFish(game);
}

namespace {

// U_StrToInt: the leading integer, 0 when there is none.
int leadingInt(const std::string& text) {
  try {
    size_t used = 0;
    const long long v = std::stoll(text, &used);
    // Values that fit a long long but not an int are limited: 3000000000 becomes INT32_MAX.
    return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
  } catch (const std::out_of_range&) {
    // Too long even for long long: a minus sign before the first digit picks the lower limit.
    // Without one, find gives npos, which is never the smaller, so the upper limit is used.
    return text.find('-') < text.find_first_of("0123456789") ? INT32_MIN : INT32_MAX;
  } catch (const std::exception&) {
    return 0;
  }
}

} // namespace

void CommandSetLevel(Game& game, const std::string& argument) {
  const int n = leadingInt(argument);
  // Text without a number arrives as 0 and is refused here as well.
  if (n > game.levelCount || n < 1) {
    game.console.push_back(_("не верно выбран уровень"));
    return;
  }
  game.level = n;
  if (!LoadLevel(game)) return;
  InitPoints(game);
  InitFish(game);
  game.console.push_back(_("уровень изменен на ") + std::to_string(n));
}

void CommandSetPoint(Game& game, const std::string& argument) {
  // Splits at the first space, so "100 200" gives x = 100 and y = 200. A part without a leading
  // number becomes 0.
  const size_t space = argument.find(' ');
  if (space == std::string::npos) {
    game.console.push_back(_("нужно два числа: /setpoint x y"));
    return;
  }
  if (game.food.size() >= kMaxPoints) {
    game.console.push_back(_("больше точек добавить нельзя"));
    return;
  }
  Food p;
  p.x = static_cast<float>(leadingInt(argument.substr(0, space)));
  p.y = static_cast<float>(leadingInt(argument.substr(space + 1)));
  p.fromMap = false;
  game.food.push_back(p);
}

} // namespace arcade
