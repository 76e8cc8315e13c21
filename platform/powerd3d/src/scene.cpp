#include "powerd3d/scene.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "effect_spans.h"
#include "powerd3d/effects.h"

namespace pd3d {
namespace {

struct PatternRect {
  int left, top, width, height;
};

// Patterns run left to right, then down: number 5 in 4 columns of 2 x 2 patterns starts at (2, 2).
PatternRect patternRect(const TextureData& t, int pattern) {
  return {(pattern % t.columns) * t.patternWidth, (pattern / t.columns) * t.patternHeight, t.patternWidth,
          t.patternHeight};
}

// Bilinear inside the pattern, its edge pixels repeated outward (no bleeding from the
// neighbouring patterns); u and v in 1/256 pixels, pixel centres at +128.
uint32_t sampleBilinear(const TextureData& t, const PatternRect& p, int u, int v) {
  // Moves the origin to the first pixel's centre. u = 128 gives x0 = 0 and weight 0, that pixel
  // alone; u = 256 gives weight 128, halfway to the next. u = 0 gives x0 = -1, which px clamps
  // back to 0.
  const int fx = u - 128, fy = v - 128;
  const int x0 = fx >> 8, y0 = fy >> 8;
  const uint32_t wx = static_cast<uint32_t>(fx & 255), wy = static_cast<uint32_t>(fy & 255);
  auto px = [&](int x, int y) {
    return t.at(p.left + std::clamp(x, 0, p.width - 1), p.top + std::clamp(y, 0, p.height - 1));
  };
  const uint32_t a = px(x0, y0), b = px(x0 + 1, y0), c = px(x0, y0 + 1), d = px(x0 + 1, y0 + 1);
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t ca = (a >> shift) & 255, cb = (b >> shift) & 255, cc = (c >> shift) & 255, cd = (d >> shift) & 255;
    const uint32_t top = ca * (256 - wx) + cb * wx, bottom = cc * (256 - wx) + cd * wx;
    // The four weights add up to 65536, so the shift by 16 brings the sum back to 0..255, and
    // 32768 rounds it. The sum stays within 32 bits.
    out |= ((top * (256 - wy) + bottom * wy + 32768) >> 16) << shift;
  }
  return out;
}

// The same filter two channels at a time: the horizontal pass keeps 16 bits a channel, the
// vertical one 32 (in a 64-bit word). Gives the bytes sampleBilinear gives.
struct RowSampler {
  const TextureData& t;
  PatternRect p;

  static uint64_t spread(uint32_t pair) { return (pair & 0xFFFF) | (static_cast<uint64_t>(pair >> 16) << 32); }
  static uint32_t gather(uint64_t sum) {
    return static_cast<uint32_t>(((sum >> 16) & 0xFF) | ((sum >> 32) & 0xFF0000));
  }

  uint32_t at(int u, int v) const {
    const int fx = u - 128, fy = v - 128;
    const int x0 = fx >> 8, y0 = fy >> 8;
    const uint32_t wx = static_cast<uint32_t>(fx & 255), wy = static_cast<uint32_t>(fy & 255);
    const int xa = p.left + std::clamp(x0, 0, p.width - 1), xb = p.left + std::clamp(x0 + 1, 0, p.width - 1);
    const uint32_t* ra = &t.pixels[static_cast<size_t>(p.top + std::clamp(y0, 0, p.height - 1)) * t.width];
    const uint32_t* rb = &t.pixels[static_cast<size_t>(p.top + std::clamp(y0 + 1, 0, p.height - 1)) * t.width];
    const uint32_t a = ra[xa], b = ra[xb], c = rb[xa], d = rb[xb];
    constexpr uint32_t kPairs = 0x00FF00FF;
    const uint32_t iwx = 256 - wx;
    const uint32_t topRB = (a & kPairs) * iwx + (b & kPairs) * wx;
    const uint32_t topAG = ((a >> 8) & kPairs) * iwx + ((b >> 8) & kPairs) * wx;
    const uint32_t botRB = (c & kPairs) * iwx + (d & kPairs) * wx;
    const uint32_t botAG = ((c >> 8) & kPairs) * iwx + ((d >> 8) & kPairs) * wx;
    constexpr uint64_t kHalf = 0x0000800000008000ull;
    const uint64_t rb2 = spread(topRB) * (256 - wy) + spread(botRB) * wy + kHalf;
    const uint64_t ag2 = spread(topAG) * (256 - wy) + spread(botAG) * wy + kHalf;
    return gather(rb2) | (gather(ag2) << 8);
  }
};

// Asks for the cache lines of a screen row drawn soon: the rows of a small draw each start on
// a new page, where the hardware prefetchers do not follow, and blending reads before it writes.
void prefetchRow(const uint32_t* p, int n) {
  const char* first = reinterpret_cast<const char*>(p);
  const char* last = reinterpret_cast<const char*>(p + n - 1);
  for (const char* at = first; at < last && at < first + 512; at += 64) __builtin_prefetch(at, 1);
  __builtin_prefetch(last, 1);
}

// Far outside any surface (or not a number): nothing to draw, and no overflow in the casts.
bool placeable(double x, double y) { return std::abs(x) < 1e8 && std::abs(y) < 1e8; }

struct PatternLines;

// One draw onto the target: the effect's row kernel is chosen once, before the rows.
struct DrawContext {
  vcl::TBitmap& target;
  RasterPath path;
  std::vector<uint32_t>& scratch;  // a row of source pixels, made for the kernel
  std::vector<uint16_t>& columns;  // a pattern line filtered between two texture lines
  std::map<std::pair<const TextureData*, int>, PatternLines>& patterns;  // read line by line
  EffectSpan span(int effect) const { return EffectSpanFor(effect, path == RasterPath::Rows); }
};

// Draws the ink box of the pattern with its top-left corner at `at` on the screen.
void drawPatternPart(const DrawCommand& c, const PatternRect& p, vcl::TPoint at, const InkBox& ink,
                     const DrawContext& dc) {
  const TextureData& t = *c.texture;
  vcl::TBitmap& target = dc.target;
  const int x0 = std::max(0, at.X), y0 = std::max(0, at.Y);
  const int x1 = std::min(target.Width(), at.X + ink.right - ink.left);
  const int y1 = std::min(target.Height(), at.Y + ink.bottom - ink.top);
  if (x1 <= x0) return;
  const EffectSpan span = dc.span(c.effect);
  for (int y = y0; y < y1; ++y) {
    if (y + 2 < y1) prefetchRow(target.ScanLine(y + 2) + x0, x1 - x0);
    const uint32_t* src = &t.pixels[static_cast<size_t>(p.top + ink.top + y - at.Y) * t.width + p.left + ink.left];
    span(target.ScanLine(y) + x0, src + (x0 - at.X), x1 - x0, c.colour);
  }
}

// The pattern's pixels that can change the screen under the effect.
InkBox inkOf(const DrawCommand& c, const PatternRect& p) {
  const auto i = static_cast<size_t>(c.pattern);
  // Under fxNone transparent pixels replace the screen too, so the whole pattern counts. A tint
  // cannot enlarge the other boxes, since a channel of 0 stays 0 when multiplied.
  if (c.effect == fxNone) return {0, 0, p.width, p.height};
  if (c.effect == fxAdd) return c.texture->addInk[i];
  return c.texture->blendInk[i];
}

void drawPattern(const DrawCommand& c, const DrawContext& dc) {
  if (!placeable(c.x, c.y)) return;
  const TextureData& t = *c.texture;
  const PatternRect p = patternRect(t, c.pattern);
  const int left = static_cast<int>(std::floor(c.x)), top = static_cast<int>(std::floor(c.y));
  if (c.effect == fxNone) {
    // A plain copy, row by row.
    vcl::TBitmap& target = dc.target;
    const int x0 = std::max(0, left), x1 = std::min(target.Width(), left + p.width);
    for (int y = std::max(0, top); y < std::min(target.Height(), top + p.height) && x1 > x0; ++y)
      std::copy_n(&t.pixels[static_cast<size_t>(p.top + y - top) * t.width + p.left + x0 - left], x1 - x0,
                  target.ScanLine(y) + x0);
    return;
  }
  const InkBox ink = inkOf(c, p);
  if (ink.empty()) return;
  drawPatternPart(c, p, {left + ink.left, top + ink.top}, ink, dc);
}

// Pattern coordinates in 1/65536 pixels: exact integer steps along a row, the same for every
// path. Draws below 1/65536 of their pattern's size are not drawn.
constexpr int kFraction = 16;
constexpr double kOne = 1 << kFraction;

int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int64_t ceilDiv(int64_t a, int64_t b) { return -floorDiv(-a, b); }

// Narrows the steps k in [lo, hi] to those where 0 <= a + k * d < limit.
void keepInside(int64_t a, int64_t d, int64_t limit, int64_t& lo, int64_t& hi) {
  if (d == 0) {
    if (a < 0 || a >= limit) hi = lo - 1;
    return;
  }
  if (d > 0) {
    lo = std::max(lo, ceilDiv(-a, d));
    hi = std::min(hi, floorDiv(limit - 1 - a, d));
  } else {
    lo = std::max(lo, ceilDiv(a - (limit - 1), -d));
    hi = std::min(hi, floorDiv(a, -d));
  }
}

// One row of a transformed draw: the pattern point under the first pixel's centre and the
// step from pixel to pixel, both in 1/65536 pattern pixels.
struct RowWalk {
  int64_t u, v, du, dv;
};

// A row of the screen that stays on one pattern row (no turn or a half turn) or one pattern
// column (a quarter turn) walks a line of the pattern: `along` is the position on that line
// and `across` the position between its two neighbouring texture lines, both in 1/65536.
struct LineWalk {
  int64_t along, step, across;
  bool columns;  // the line is a pattern column
};

// Where a texel line has ink: first and last texel that can change the screen (last < first
// when none can).
struct LineInk {
  int first, last;
};

// A pattern read line by line: its columns laid out as rows (made on the first draw that
// walks them), and the ink of every row and column for blending and for adding.
struct PatternLines {
  std::vector<uint32_t> columns;
  std::vector<LineInk> rowInk[2], columnInk[2];  // [0] alpha above 0, [1] colour above 0
};

LineInk inkOfLine(const uint32_t* line, int length, bool adding) {
  LineInk ink{length, -1};
  for (int x = 0; x < length; ++x)
    if (adding ? (line[x] & 0xFFFFFF) != 0 : (line[x] >> 24) != 0) {
      ink.first = std::min(ink.first, x);
      ink.last = x;
    }
  return ink;
}

PatternLines makePatternLines(const TextureData& t, const PatternRect& p) {
  PatternLines lines;
  lines.columns.resize(static_cast<size_t>(p.width) * p.height);
  for (int x = 0; x < p.width; ++x)
    for (int y = 0; y < p.height; ++y)
      lines.columns[static_cast<size_t>(x) * p.height + y] = t.at(p.left + x, p.top + y);
  for (int adding = 0; adding < 2; ++adding) {
    for (int y = 0; y < p.height; ++y)
      lines.rowInk[adding].push_back(
          inkOfLine(&t.pixels[static_cast<size_t>(p.top + y) * t.width + p.left], p.width, adding != 0));
    for (int x = 0; x < p.width; ++x)
      lines.columnInk[adding].push_back(
          inkOfLine(&lines.columns[static_cast<size_t>(x) * p.height], p.height, adding != 0));
  }
  return lines;
}

// The half of the filter across the line is made once per texel of the line into dc.columns,
// and every pixel then mixes two neighbours along it (see EffectKernels); the filter's sum is
// the same whichever half comes first. Narrows [lo, hi] to the pixels whose two texels can
// change the screen (alpha above 0 for blending, colour above 0 for adding); false when none can.
bool filterLine(const DrawCommand& c, const PatternRect& p, const LineWalk& w, int64_t& lo, int64_t& hi,
                const DrawContext& dc) {
  const TextureData& t = *c.texture;
  auto [found, made] = dc.patterns.try_emplace({&t, c.pattern});
  if (made) found->second = makePatternLines(t, p);
  const PatternLines& pl = found->second;
  const int f = static_cast<int>(w.across >> 8) - 128;
  const int length = w.columns ? p.height : p.width, lines = w.columns ? p.width : p.height;
  const int a = std::clamp(f >> 8, 0, lines - 1), b = std::clamp((f >> 8) + 1, 0, lines - 1);
  const uint32_t *la, *lb;
  if (w.columns) {
    la = &pl.columns[static_cast<size_t>(a) * length];
    lb = &pl.columns[static_cast<size_t>(b) * length];
  } else {
    la = &t.pixels[static_cast<size_t>(p.top + a) * t.width + p.left];
    lb = &t.pixels[static_cast<size_t>(p.top + b) * t.width + p.left];
  }
  int first = 0, last = length - 1;
  if (c.effect != fxNone) {
    const std::vector<LineInk>& ink = (w.columns ? pl.columnInk : pl.rowInk)[c.effect == fxAdd ? 1 : 0];
    first = std::min(ink[static_cast<size_t>(a)].first, ink[static_cast<size_t>(b)].first);
    last = std::max(ink[static_cast<size_t>(a)].last, ink[static_cast<size_t>(b)].last);
    if (last < first) return false;
  }
  // A pixel mixes texels x0 and x0 + 1 of the line with x0 = floor((along / 256 - 128) / 256).
  const int64_t low = (int64_t{first - 1} * 256 + 128) * 256, high = (int64_t{last + 1} * 256 + 128) * 256;
  keepInside(w.along - low, w.step, high - low, lo, hi);
  if (hi < lo) return false;
  // Only the texels those pixels mix: table entries first .. last + 2.
  const int from = std::max(0, first - 1), count = std::min(length - 1, last + 1) - from + 1;
  std::vector<uint16_t>& table = dc.columns;
  table.resize(4 * (static_cast<size_t>(length) + 2));
  VectorKernels().filterColumns(la + from, lb + from, count, static_cast<uint32_t>(f & 255), table.data() + 4 * from);
  return true;
}

void drawTransformedRow(const DrawCommand& c, const PatternRect& p, uint32_t* row, int x0, int x1, RowWalk w,
                        EffectSpan span, const DrawContext& dc) {
  const TextureData& t = *c.texture;
  if (dc.path == RasterPath::Scalar) {
    for (int x = x0; x < x1; ++x, w.u += w.du, w.v += w.dv) {
      if (w.u < 0 || w.v < 0 || w.u >= (int64_t{p.width} << kFraction) || w.v >= (int64_t{p.height} << kFraction))
        continue;
      const uint32_t source = c.filtered ? sampleBilinear(t, p, static_cast<int>(w.u >> 8), static_cast<int>(w.v >> 8))
                                         : t.at(p.left + static_cast<int>(w.u >> kFraction),
                                                p.top + static_cast<int>(w.v >> kFraction));
      row[x] = BlendPixel(row[x], source, c.colour, c.effect);
    }
    return;
  }
  int64_t lo = 0, hi = x1 - x0 - 1;
  keepInside(w.u, w.du, int64_t{p.width} << kFraction, lo, hi);
  keepInside(w.v, w.dv, int64_t{p.height} << kFraction, lo, hi);
  if (hi < lo) return;
  const bool onLine = c.filtered && (w.dv == 0 || w.du == 0);
  const LineWalk line = w.dv == 0 ? LineWalk{w.u, w.du, w.v, false} : LineWalk{w.v, w.dv, w.u, true};
  if (onLine && !filterLine(c, p, line, lo, hi, dc)) return;
  const int n = static_cast<int>(hi - lo + 1);
  uint32_t* out = dc.scratch.data();
  int64_t u = w.u + lo * w.du, v = w.v + lo * w.dv;
  if (onLine) {
    VectorKernels().sampleAlongRow(dc.columns.data(), line.along + lo * line.step, line.step, n, out);
  } else if (c.filtered) {
    const RowSampler sampler{t, p};
    for (int i = 0; i < n; ++i, u += w.du, v += w.dv)
      out[i] = sampler.at(static_cast<int>(u >> 8), static_cast<int>(v >> 8));
  } else {
    for (int i = 0; i < n; ++i, u += w.du, v += w.dv)
      out[i] = t.at(p.left + static_cast<int>(u >> kFraction), p.top + static_cast<int>(v >> kFraction));
  }
  span(row + x0 + lo, out, n, c.colour);
}

void drawTransformed(const DrawCommand& c, const DrawContext& dc) {
  const TextureData& t = *c.texture;
  vcl::TBitmap& target = dc.target;
  const PatternRect p = patternRect(t, c.pattern);
  const double s = c.scale / 256.0;
  if (!(s >= 1.0 / kOne) || s > 1e4 || !placeable(c.x, c.y)) return;
  const InkBox ink = inkOf(c, p);
  if (ink.empty()) return;
  const double turn = c.angle / 256.0 * 2.0 * std::numbers::pi;
  const double cs = std::cos(turn), sn = std::sin(turn);
  // The screen box of the ink's corners (one pixel more for the filter), turned and scaled.
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (const double u : {ink.left - 1.0, ink.right + 1.0})
    for (const double v : {ink.top - 1.0, ink.bottom + 1.0}) {
      const double du = (u - p.width / 2.0) * s, dv = (v - p.height / 2.0) * s;
      const double sx = c.x + cs * du - sn * dv, sy = c.y + sn * du + cs * dv;
      minX = std::min(minX, sx);
      maxX = std::max(maxX, sx);
      minY = std::min(minY, sy);
      maxY = std::max(maxY, sy);
    }
  const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
  const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
  const int x1 = static_cast<int>(std::min<double>(target.Width(), std::ceil(maxX)));
  const int y1 = static_cast<int>(std::min<double>(target.Height(), std::ceil(maxY)));
  if (x1 <= x0) return;
  // Back from the screen into the pattern: undo the clockwise turn, then the scale; u and v
  // step evenly along a row.
  const int64_t du = std::llround(cs / s * kOne), dv = std::llround(-sn / s * kOne);
  const EffectSpan span = dc.span(c.effect);
  for (int y = y0; y < y1; ++y) {
    if (y + 2 < y1) prefetchRow(target.ScanLine(y + 2) + x0, x1 - x0);
    const double dy = y + 0.5 - c.y, dx0 = x0 + 0.5 - c.x;
    const double u = (cs * dx0 + sn * dy) / s + p.width / 2.0;
    const double v = (-sn * dx0 + cs * dy) / s + p.height / 2.0;
    drawTransformedRow(c, p, target.ScanLine(y), x0, x1, {std::llround(u * kOne), std::llround(v * kOne), du, dv}, span,
                       dc);
  }
}

void drawRectangle(const DrawCommand& c, const DrawContext& dc) {
  if (!placeable(c.x, c.y)) return;
  vcl::TBitmap& target = dc.target;
  const int left = static_cast<int>(std::floor(c.x)), top = static_cast<int>(std::floor(c.y));
  const int64_t right = int64_t{left} + c.width, bottom = int64_t{top} + c.height;
  const int x0 = std::max(0, left), y0 = std::max(0, top);
  const int x1 = static_cast<int>(std::min<int64_t>(target.Width(), right));
  const int y1 = static_cast<int>(std::min<int64_t>(target.Height(), bottom));
  if (x1 <= x0 || y1 <= y0) return;
  // Two source rows: an edge row of outline, and a middle row of fill between outline ends.
  const int n = x1 - x0;
  std::vector<uint32_t>& middle = dc.scratch;
  std::fill_n(middle.begin(), n, c.colour);
  if (left >= x0) middle[0] = c.outline;
  if (right - 1 < x1) middle[static_cast<size_t>(right - 1 - x0)] = c.outline;
  const std::vector<uint32_t> edge(static_cast<size_t>(n), c.outline);
  const EffectSpan span = dc.span(c.effect);
  for (int y = y0; y < y1; ++y) {
    const bool edgeRow = y == top || y == bottom - 1;
    span(target.ScanLine(y) + x0, edgeRow ? edge.data() : middle.data(), n, 0xFFFFFFFF);
  }
}

}  // namespace

void Rasterize(const std::vector<DrawCommand>& commands, int width, int height, vcl::TBitmap& target,
               RasterPath path) {
  target.SetSize(width, height);
  // Scenes start black, unless the first draw is an opaque copy over the whole surface.
  const bool covered = !commands.empty() && commands.front().kind == DrawCommand::Kind::Pattern &&
                       commands.front().effect == fxNone && commands.front().x == 0 && commands.front().y == 0 &&
                       commands.front().texture->patternWidth >= width &&
                       commands.front().texture->patternHeight >= height && commands.front().pattern == 0;
  if (!covered) std::fill(target.Pixels().begin(), target.Pixels().end(), 0xFF000000u);
  std::vector<uint32_t> scratch(static_cast<size_t>(std::max(width, 1)));
  std::vector<uint16_t> columns;
  std::map<std::pair<const TextureData*, int>, PatternLines> patterns;
  const DrawContext dc{target, path, scratch, columns, patterns};
  for (const DrawCommand& c : commands) {
    switch (c.kind) {
      case DrawCommand::Kind::Pattern: drawPattern(c, dc); break;
      case DrawCommand::Kind::Transformed: drawTransformed(c, dc); break;
      case DrawCommand::Kind::Rectangle: drawRectangle(c, dc); break;
    }
  }
}

}  // namespace pd3d
