/*
 * Reduces pictures to a limited set of colours and maps pixels onto it. quantize builds the
 * palette by median cut: it starts with one bucket of pixels, keeps halving the bucket that scores
 * highest, then averages what each one holds. remap and posterize both go through
 * Palette::nearest, the first to write indices and the second to write colours. Alpha 128 is the
 * line between transparent and opaque in quantize and remap.
 */
#include "assets/palette.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace assets {
namespace {

int distance2(Color a, Color b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  // Weighted towards green, as the eye is.
  return 2 * dr * dr + 4 * dg * dg + 3 * db * db;
}

struct Bucket {
  std::vector<Color> colors;
  // Returns 0, 1 or 2 for red, green or blue and puts that channel's spread in range. On a tie the
  // earlier channel wins, since a later one has to be strictly wider.
  int widestChannel(int& range) const {
    std::array<int, 3> lo{255, 255, 255}, hi{0, 0, 0};
    for (Color c : colors) {
      const int v[3] = {c.r, c.g, c.b};
      for (int k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], v[k]);
        hi[k] = std::max(hi[k], v[k]);
      }
    }
    int best = 0;
    for (int k = 1; k < 3; ++k)
      if (hi[k] - lo[k] > hi[best] - lo[best]) best = k;
    range = hi[best] - lo[best];
    return best;
  }
  // Adding n / 2 rounds to nearest: a sum of 5 over 2 pixels gives (5 + 1) / 2 = 3. The bucket
  // must not be empty, as n is the divisor.
  Color average() const {
    long sum[3] = {0, 0, 0};
    for (Color c : colors) {
      sum[0] += c.r;
      sum[1] += c.g;
      sum[2] += c.b;
    }
    const long n = static_cast<long>(colors.size());
    return {static_cast<uint8_t>((sum[0] + n / 2) / n), static_cast<uint8_t>((sum[1] + n / 2) / n),
            static_cast<uint8_t>((sum[2] + n / 2) / n), 255};
  }
};

uint8_t channel(Color c, int k) { return k == 0 ? c.r : k == 1 ? c.g : c.b; }

}  // namespace

// Alpha plays no part in the distance, and the lowest index wins a tie. An empty palette also
// gives 0, so a caller that uses the result as an index needs at least one colour.
int Palette::nearest(Color c) const {
  int best = 0, bestDistance = -1;
  for (size_t i = 0; i < colors.size(); ++i) {
    const int d = distance2(c, colors[i]);
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

Palette quantize(const Image& img, int maxColors) {
  if (maxColors < 1 || maxColors > 256) throw std::invalid_argument("palette size must be 1..256");
  Bucket all;
  // Kept pixels are made opaque, so one colour seen at two alphas counts once below.
  for (Color c : img.pixels())
    if (c.a >= 128) all.colors.push_back(c.withAlpha(255));
  Palette palette;
  // A picture with no pixel above the alpha line still gets one black entry, which keeps the
  // palette valid for remap.
  if (all.colors.empty()) {
    palette.colors.push_back({0, 0, 0, 255});
    return palette;
  }
  // Few distinct colours are kept exactly.
  std::vector<Color> distinct = all.colors;
  auto key = [](Color c) { return (c.r << 16) | (c.g << 8) | c.b; };
  // std::unique drops neighbours only, so equal colours must be brought together first. It also
  // leaves an exact palette ordered by red, then green, then blue.
  std::sort(distinct.begin(), distinct.end(), [&](Color a, Color b) { return key(a) < key(b); });
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  if (static_cast<int>(distinct.size()) <= maxColors) {
    palette.colors = distinct;
    return palette;
  }
  std::vector<Bucket> buckets{std::move(all)};
  while (static_cast<int>(buckets.size()) < maxColors) {
    // Split the bucket with the widest spread, weighted by how many pixels it holds.
    int pick = -1, pickChannel = 0;
    long pickScore = 0;
    for (size_t i = 0; i < buckets.size(); ++i) {
      if (buckets[i].colors.size() < 2) continue;
      int range = 0;
      const int ch = buckets[i].widestChannel(range);
      // The cap on the count stops a big, nearly flat area from taking the splits: 100000 pixels
      // with range 10 score 40960, while 300 pixels with range 200 score 60000.
      const long score = static_cast<long>(range) * static_cast<long>(std::min<size_t>(buckets[i].colors.size(), 4096));
      if (range > 0 && score > pickScore) {
        pickScore = score;
        pick = static_cast<int>(i);
        pickChannel = ch;
      }
    }
    if (pick < 0) break;
    auto& colors = buckets[pick].colors;
    // With at least two pixels neither half can be empty: 5 pixels split into 2 and 3. nth_element
    // orders them just far enough to put the lower values before middle.
    const auto middle = colors.begin() + static_cast<long>(colors.size() / 2);
    std::nth_element(colors.begin(), middle, colors.end(),
                     [&](Color a, Color b) { return channel(a, pickChannel) < channel(b, pickChannel); });
    Bucket upper{std::vector<Color>(middle, colors.end())};
    colors.erase(middle, colors.end());
    // push_back may move the buckets in memory, so the reference colors must not be used after it.
    buckets.push_back(std::move(upper));
  }
  for (const Bucket& b : buckets) palette.colors.push_back(b.average());
  return palette;
}

std::vector<uint8_t> remap(const Image& img, const Palette& palette, std::optional<int> transparentIndex) {
  if (palette.colors.empty() || palette.colors.size() > 256) throw std::invalid_argument("palette needs 1..256 colours");
  std::vector<uint8_t> out(img.pixels().size());
  for (size_t i = 0; i < out.size(); ++i) {
    const Color c = img.pixels()[i];
    // The index is taken as given and not checked against the palette. With no transparentIndex,
    // transparent pixels are matched by their colour like the others.
    if (transparentIndex && c.a < 128) {
      out[i] = static_cast<uint8_t>(*transparentIndex);
      continue;
    }
    out[i] = static_cast<uint8_t>(palette.nearest(c));
  }
  return out;
}

Image posterize(const Image& img, const Palette& palette) {
  Image out = img;
  for (Color& c : out.pixels()) c = palette.colors[palette.nearest(c)].withAlpha(c.a);
  return out;
}

}  // namespace assets
