// Drawing speed of vsk's pixel kernels next to SDL2's software blitter, pixman and memcpy, all in
// one run so the ratios compare like with like. Names are op/scene/implementation:
//   op     blend, mask, fast, fill_opaque, fill_blend, copy
//   scene  sprite32 (a 32 x 32 sprite at 256 positions on 1024 x 768), src256, src1024x768,
//          spread32 (a 32 x 32 sprite at 4096 positions over the whole target: 16 MB of target
//          traffic an iteration, so nothing stays warm in L2 from one draw of a place to the next)
//   impl   vsk (the library's exports on its own buffers), kernel (the span kernels under them,
//          one call a row; for fast, the span table a fast buffer draws with inside its target,
//          and inside: the run decoder it drew with before), scalar (a plain per-pixel loop of
//          our rule), and the others:
//          sdl_*, pixman_*, memcpy, and floor (blend/mask only: a plain read of the source plus
//          a read and write of the target, the least memory traffic a blend can make); fast/*/*_keyed draw the two-class picture that SDL's
//          colour-key blit draws (translucent pixels made opaque), the same work as that blit
// call/<op>1x1/vsk: what one export costs besides its pixels (256 calls an iteration, all in L1).
// Run bench/draw_ratios.py <build>/bin/bench_draw for the table of ratios; by hand:
//   bench_draw --benchmark_min_time=0.05 --benchmark_filter=blend/src256
#include <SDL.h>
#include <emmintrin.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <vsk/vsk.h>

#include "core/fast_coding.h"
#include "core/fast_spans.h"
#include "core/pixel_kernels.h"

namespace {

constexpr int kTargetW = 1024;
constexpr int kTargetH = 768;

// A sprite-like picture: an elliptical blob, opaque inside (~45 % of the area), a soft edge of
// alpha 1..254 (~15 %), transparent outside (~40 %); colours vary so nothing is uniform.
std::vector<uint32_t> makeBlob(int w, int h, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    const double inner = std::sqrt(0.45 / M_PI) * 2.0;  // radii in units of the half size
    const double outer = std::sqrt(0.60 / M_PI) * 2.0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double u = (x + 0.5) / w * 2 - 1, v = (y + 0.5) / h * 2 - 1;
            double r = std::sqrt(u * u + v * v);
            uint32_t a;
            if (r <= inner)
                a = 255;
            else if (r >= outer)
                a = 0;
            else
                a = 1 + static_cast<uint32_t>(253.0 * (outer - r) / (outer - inner));
            uint32_t rgb = (rng() & 0xFFFFFF) | 0x101010;
            px[static_cast<size_t>(y) * w + x] = a << 24 | rgb;
        }
    }
    return px;
}

struct Scene {
    const char* name;
    int w, h;
    std::vector<SDL_Point> positions;
};

std::vector<Scene> makeScenes() {
    Scene sprites{"sprite32", 32, 32, {}};
    std::mt19937 rng(7);
    for (int i = 0; i < 256; ++i)
        sprites.positions.push_back({static_cast<int>(rng() % (kTargetW - 32)), static_cast<int>(rng() % (kTargetH - 32))});
    Scene spread{"spread32", 32, 32, {}};
    for (int i = 0; i < 4096; ++i)
        spread.positions.push_back({static_cast<int>(rng() % (kTargetW - 32)), static_cast<int>(rng() % (kTargetH - 32))});
    return {sprites, Scene{"src256", 256, 256, {{300, 200}}}, Scene{"src1024x768", kTargetW, kTargetH, {{0, 0}}},
            spread};
}

uint32_t premultiply(uint32_t p) {
    uint32_t a = p >> 24;
    auto ch = [&](int shift) { return (((p >> shift) & 0xFF) * a + 127) / 255 << shift; };
    return a << 24 | ch(16) | ch(8) | ch(0);
}

// Every representation of one scene's source, made once.
struct Source {
    const Scene& scene;
    std::vector<uint32_t> pixels;           // straight alpha, as vsk keeps them
    std::vector<uint32_t> premultiplied;    // for pixman
    std::vector<uint32_t> keyed;            // colour key: transparent -> magenta, the rest opaque
    std::vector<uint8_t> alpha8;            // a8 mask for pixman, rows padded to 4 bytes
    int alphaStride = 0;
    std::vector<std::vector<uint8_t>> fastRows;
    std::vector<std::vector<uint8_t>> keyedFastRows;  // the two-class picture SDL's colour key draws
    // The rows of each in one block with their span tables, as a fast buffer keeps them.
    struct Coded {
        std::vector<uint8_t> code;
        std::vector<size_t> rowStart{0};
        vsk::fast::SpanTable spans;
    } fastCoded, keyedCoded;
    SDL_Surface* sdlBlend = nullptr;
    SDL_Surface* sdlBlendRle = nullptr;
    SDL_Surface* sdlKeyRle = nullptr;
    SDL_Surface* sdlCopy = nullptr;
    pixman_image_t* pixmanSrc = nullptr;
    pixman_image_t* pixmanMask = nullptr;
    vskHandle vskRows = 0;  // the library's own buffers, made through its exports
    vskHandle vskFast = 0;
    vskHandle vskFastKeyed = 0;  // partial alpha reduced away, as vskCreateFastBufferOptimize does

    explicit Source(const Scene& s) : scene(s), pixels(makeBlob(s.w, s.h, 99)) {
        constexpr uint32_t kKey = 0xFFFF00FFu;
        for (uint32_t p : pixels) {
            premultiplied.push_back(premultiply(p));
            uint32_t opaque = p | 0xFF000000u;
            keyed.push_back(p >> 24 == 0 ? kKey : (opaque == kKey ? kKey ^ 1 : opaque));
        }
        alphaStride = (s.w + 3) & ~3;
        alpha8.assign(static_cast<size_t>(alphaStride) * s.h, 0);
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x) alpha8[y * alphaStride + x] = pixels[y * s.w + x] >> 24;
        for (int y = 0; y < s.h; ++y) fastRows.push_back(vsk::fast::encodeRow(row(y), s.w));
        std::vector<uint32_t> twoClass(keyed);
        for (uint32_t& p : twoClass) p = p == kKey ? 0 : p;
        for (int y = 0; y < s.h; ++y) keyedFastRows.push_back(vsk::fast::encodeRow(&twoClass[y * s.w], s.w));
        fastCoded = coded(fastRows);
        keyedCoded = coded(keyedFastRows);

        sdlBlend = wrap(pixels.data());
        SDL_SetSurfaceBlendMode(sdlBlend, SDL_BLENDMODE_BLEND);
        sdlBlendRle = wrap(pixels.data());
        SDL_SetSurfaceBlendMode(sdlBlendRle, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceRLE(sdlBlendRle, 1);
        sdlKeyRle = wrap(keyed.data());
        SDL_SetSurfaceBlendMode(sdlKeyRle, SDL_BLENDMODE_NONE);
        SDL_SetColorKey(sdlKeyRle, SDL_TRUE, kKey);
        SDL_SetSurfaceRLE(sdlKeyRle, 1);
        sdlCopy = wrap(pixels.data());
        SDL_SetSurfaceBlendMode(sdlCopy, SDL_BLENDMODE_NONE);
        pixmanSrc = pixman_image_create_bits(PIXMAN_a8r8g8b8, s.w, s.h, premultiplied.data(), s.w * 4);
        pixmanMask = pixman_image_create_bits(PIXMAN_a8, s.w, s.h, reinterpret_cast<uint32_t*>(alpha8.data()),
                                              alphaStride);
        vskRows = vskCreateRowsBuffer(s.w, s.h);
        for (int y = 0; y < s.h; ++y) std::memcpy(vskGetScanline(vskRows, y), row(y), static_cast<size_t>(s.w) * 4);
        vskFast = vskCreateFastBuffer(vskRows);
        vskFastKeyed = vskCreateFastBufferOptimize(vskRows, 1);
    }

    static Coded coded(const std::vector<std::vector<uint8_t>>& rows) {
        Coded c;
        for (const auto& r : rows) {
            c.code.insert(c.code.end(), r.begin(), r.end());
            c.rowStart.push_back(c.code.size());
        }
        c.spans = vsk::fast::makeSpans(c.code.data(), c.rowStart.data(), int(rows.size()));
        return c;
    }

    const uint32_t* row(int y) const { return pixels.data() + static_cast<size_t>(y) * scene.w; }

    SDL_Surface* wrap(uint32_t* px) const {
        return SDL_CreateRGBSurfaceWithFormatFrom(px, scene.w, scene.h, 32, scene.w * 4, SDL_PIXELFORMAT_ARGB8888);
    }
};

// The 1024 x 768 target, seen by each library: one block of pixels, the solid buffer's own, so
// every implementation draws into the same memory (its placement and alignment included).
struct Target {
    vskHandle solid;  // a solid buffer, the kind a game window draws into
    uint32_t* pixels;
    SDL_Surface* sdl;
    pixman_image_t* pixman;

    Target() : solid(vskCreateSolidBuffer(kTargetW, kTargetH)), pixels(reinterpret_cast<uint32_t*>(vskGetScanline(solid, 0))) {
        std::mt19937 rng(5);
        for (size_t i = 0; i < size_t(kTargetW) * kTargetH; ++i) pixels[i] = rng() | 0xFF000000u;
        sdl = SDL_CreateRGBSurfaceWithFormatFrom(pixels, kTargetW, kTargetH, 32, kTargetW * 4,
                                                 SDL_PIXELFORMAT_ARGB8888);
        pixman = pixman_image_create_bits(PIXMAN_a8r8g8b8, kTargetW, kTargetH, pixels, kTargetW * 4);
    }
    uint32_t* at(int x, int y) { return pixels + static_cast<size_t>(y) * kTargetW + x; }
};

Target& target() {
    static Target t;
    return t;
}

constexpr uint32_t kPaint = 0xFF3080F0u;       // mask colour and opaque fill
constexpr uint32_t kHalfPaint = 0x8040C020u;   // blended fill

pixman_color_t pixmanColour(uint32_t c) {
    uint32_t p = premultiply(c);
    auto w = [&](int shift) { return static_cast<uint16_t>(((p >> shift) & 0xFF) * 0x101); };
    return {w(16), w(8), w(0), w(24)};
}

constexpr int kAhead = 4;  // rows; about one L3 latency of drawing short rows

using Draw = std::function<void(const Source&, Target&, SDL_Point)>;

// Each row of kernels applied to every source row at one position, as a caller drawing a
// rectangle would: the target row kAhead rows on is prefetched.
// Rows that only store (copies, opaque fills) ask for nothing ahead, as the library's own.
template <bool readsTarget = true, typename RowOp>
Draw rows(RowOp op) {
    return [op](const Source& s, Target& t, SDL_Point p) {
        for (int y = 0; y < s.scene.h; ++y) {
            if (readsTarget && y + kAhead < s.scene.h) vsk::px::prefetchSpan(t.at(p.x, p.y + y + kAhead), s.scene.w);
            op(t.at(p.x, p.y + y), s, y);
        }
    };
}

template <typename RowOp>
Draw storeRows(RowOp op) {
    return rows<false>(op);
}

Draw sdlBlit(SDL_Surface* Source::*which) {
    return [which](const Source& s, Target& t, SDL_Point p) {
        SDL_Rect r{p.x, p.y, s.scene.w, s.scene.h};
        SDL_BlitSurface(s.*which, nullptr, t.sdl, &r);
    };
}

// The decoders under a fast buffer's draw inside its target: the span table it uses, and the
// run decoder it used before (for comparison).
Draw spansOf(Source::Coded Source::*which) {
    return [which](const Source& s, Target& t, SDL_Point p) {
        const Source::Coded& c = s.*which;
        vsk::px::Rect dst{{t.pixels, size_t(kTargetW), nullptr}, p.x, p.y};
        vsk::fast::drawSpans(c.spans, c.code.data(), 0, s.scene.h, dst);
    };
}

Draw insideOf(Source::Coded Source::*which) {
    return [which](const Source& s, Target& t, SDL_Point p) {
        const Source::Coded& c = s.*which;
        vsk::px::Rect dst{{t.pixels, size_t(kTargetW), nullptr}, p.x, p.y};
        vsk::fast::drawInside(c.code.data(), c.rowStart.data(), s.scene.h, dst, s.scene.w);
    };
}

// The bandwidth floor of a blend: every source and target byte read, every target byte written,
// nothing computed. The source is folded in through a mask the compiler cannot see is zero.
volatile uint32_t gFloorMask = 0;

void floorRow(uint32_t* dst, const uint32_t* src, int n) {
    const __m128i mask = _mm_set1_epi32(static_cast<int>(gFloorMask));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(d, _mm_and_si128(s, mask)));
    }
    for (; i < n; ++i) dst[i] |= src[i] & gFloorMask;
}

void registerOne(const std::string& name, std::vector<Source>& sources, size_t scene, Draw draw) {
    benchmark::RegisterBenchmark(name.c_str(), [&sources, scene, draw](benchmark::State& state) {
        const Source& src = sources[scene];
        Target& t = target();
        for (auto _ : state) {
            for (SDL_Point p : src.scene.positions) draw(src, t, p);
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(src.scene.positions.size()) * src.scene.w *
                                src.scene.h);
    });
}

void registerAll(std::vector<Source>& sources) {
    namespace px = vsk::px;
    struct Entry {
        const char* op;
        const char* impl;
        Draw draw;
    };
    pixman_color_t paint = pixmanColour(kPaint), halfPaint = pixmanColour(kHalfPaint);
    static pixman_image_t* solidPaint = pixman_image_create_solid_fill(&paint);
    static pixman_image_t* solidHalf = pixman_image_create_solid_fill(&halfPaint);

    auto colourOf = [](uint32_t c) {
        tRGBA v;
        v.rgba = c;
        return v;
    };
    // "vsk": the exports a host calls; "kernel": the span kernels under them, one call a row.
    const std::vector<Entry> entries = {
        {"blend", "vsk", [](const Source& s, Target& t, SDL_Point p) { vskDrawBuffer(t.solid, s.vskRows, p.x, p.y); }},
        {"blend", "kernel", rows([](uint32_t* d, const Source& s, int y) { px::blendSpan(d, s.row(y), s.scene.w); })},
        {"blend", "scalar", rows([](uint32_t* d, const Source& s, int y) { px::scalar::blendSpan(d, s.row(y), s.scene.w); })},
        {"blend", "floor", rows([](uint32_t* d, const Source& s, int y) { floorRow(d, s.row(y), s.scene.w); })},
        {"blend", "sdl_blend", sdlBlit(&Source::sdlBlend)},
        {"blend", "sdl_blend_rle", sdlBlit(&Source::sdlBlendRle)},
        {"blend", "pixman_over",
         [](const Source& s, Target& t, SDL_Point p) {
             pixman_image_composite32(PIXMAN_OP_OVER, s.pixmanSrc, nullptr, t.pixman, 0, 0, 0, 0, p.x, p.y, s.scene.w,
                                      s.scene.h);
         }},

        {"mask", "vsk",
         [colourOf](const Source& s, Target& t, SDL_Point p) {
             vskDrawBufferMask(t.solid, s.vskRows, p.x, p.y, colourOf(kPaint));
         }},
        {"mask", "kernel",
         rows([](uint32_t* d, const Source& s, int y) { px::maskSpan(d, s.row(y), s.scene.w, kPaint); })},
        {"mask", "scalar",
         rows([](uint32_t* d, const Source& s, int y) { px::scalar::maskSpan(d, s.row(y), s.scene.w, kPaint); })},
        {"mask", "floor", rows([](uint32_t* d, const Source& s, int y) { floorRow(d, s.row(y), s.scene.w); })},
        {"mask", "pixman_over_a8",
         [](const Source& s, Target& t, SDL_Point p) {
             pixman_image_composite32(PIXMAN_OP_OVER, solidPaint, s.pixmanMask, t.pixman, 0, 0, 0, 0, p.x, p.y,
                                      s.scene.w, s.scene.h);
         }},

        {"fast", "vsk", [](const Source& s, Target& t, SDL_Point p) { vskDrawBuffer(t.solid, s.vskFast, p.x, p.y); }},
        {"fast", "kernel", spansOf(&Source::fastCoded)},
        {"fast", "inside", insideOf(&Source::fastCoded)},
        {"fast", "sdl_colorkey_rle", sdlBlit(&Source::sdlKeyRle)},
        // The same work as the colour key: skips and copies only, no translucent pixels.
        {"fast", "vsk_keyed",
         [](const Source& s, Target& t, SDL_Point p) { vskDrawBuffer(t.solid, s.vskFastKeyed, p.x, p.y); }},
        {"fast", "kernel_keyed", spansOf(&Source::keyedCoded)},
        {"fast", "inside_keyed", insideOf(&Source::keyedCoded)},
        {"fast", "sdl_blend_rle", sdlBlit(&Source::sdlBlendRle)},

        {"fill_opaque", "vsk",
         [colourOf](const Source& s, Target& t, SDL_Point p) {
             vskFillRect(t.solid, p.x, p.y, p.x + s.scene.w, p.y + s.scene.h, colourOf(kPaint));
         }},
        {"fill_opaque", "kernel",
         storeRows([](uint32_t* d, const Source& s, int) { px::fillSpanOpaque(d, s.scene.w, kPaint); })},
        {"fill_opaque", "scalar",
         storeRows([](uint32_t* d, const Source& s, int) { px::scalar::fillSpanOpaque(d, s.scene.w, kPaint); })},
        {"fill_opaque", "pixman_fill",
         [](const Source& s, Target& t, SDL_Point p) {
             pixman_fill(t.pixels, kTargetW, 32, p.x, p.y, s.scene.w, s.scene.h, kPaint);
         }},
        {"fill_opaque", "sdl_fillrect",
         [](const Source& s, Target& t, SDL_Point p) {
             SDL_Rect r{p.x, p.y, s.scene.w, s.scene.h};
             SDL_FillRect(t.sdl, &r, kPaint);
         }},

        {"fill_blend", "vsk",
         [colourOf](const Source& s, Target& t, SDL_Point p) {
             vskFillRect(t.solid, p.x, p.y, p.x + s.scene.w, p.y + s.scene.h, colourOf(kHalfPaint));
         }},
        {"fill_blend", "kernel",
         rows([](uint32_t* d, const Source& s, int) { px::fillSpanBlend(d, s.scene.w, kHalfPaint); })},
        {"fill_blend", "scalar",
         rows([](uint32_t* d, const Source& s, int) { px::scalar::fillSpanBlend(d, s.scene.w, kHalfPaint); })},
        {"fill_blend", "pixman_over",
         [](const Source& s, Target& t, SDL_Point p) {
             pixman_image_composite32(PIXMAN_OP_OVER, solidHalf, nullptr, t.pixman, 0, 0, 0, 0, p.x, p.y, s.scene.w,
                                      s.scene.h);
         }},

        {"copy", "vsk", [](const Source& s, Target& t, SDL_Point p) { vskCopyBuffer(t.solid, s.vskRows, p.x, p.y); }},
        {"copy", "kernel", storeRows([](uint32_t* d, const Source& s, int y) { px::copySpan(d, s.row(y), s.scene.w); })},
        {"copy", "memcpy",
         storeRows([](uint32_t* d, const Source& s, int y) { std::memcpy(d, s.row(y), static_cast<size_t>(s.scene.w) * 4); })},
        {"copy", "sdl_blit", sdlBlit(&Source::sdlCopy)},
    };
    for (const Entry& e : entries)
        for (size_t i = 0; i < sources.size(); ++i)
            registerOne(std::string(e.op) + "/" + sources[i].scene.name + "/" + e.impl, sources, i, e.draw);
}

// What an export costs besides its pixels: 256 calls on a 1 x 1 source at one place (all in L1).
void registerCallCosts() {
    struct Call {
        const char* name;
        void (*call)(vskHandle target, vskHandle rows, vskHandle fast);
    };
    static const Call calls[] = {
        {"call/draw1x1/vsk", [](vskHandle t, vskHandle r, vskHandle) { vskDrawBuffer(t, r, 10, 10); }},
        {"call/mask1x1/vsk", [](vskHandle t, vskHandle r, vskHandle) { vskDrawBufferMask(t, r, 10, 10, tRGBA{}); }},
        {"call/fast1x1/vsk", [](vskHandle t, vskHandle, vskHandle f) { vskDrawBuffer(t, f, 10, 10); }},
        {"call/copy1x1/vsk", [](vskHandle t, vskHandle r, vskHandle) { vskCopyBuffer(t, r, 10, 10); }},
        {"call/fill1x1/vsk", [](vskHandle t, vskHandle, vskHandle) { vskFillRect(t, 10, 10, 11, 11, tRGBA{}); }},
    };
    for (const Call& c : calls)
        benchmark::RegisterBenchmark(c.name, [&c](benchmark::State& state) {
            vskHandle rows = vskCreateRowsBuffer(1, 1);
            vskSetPixelColorA(rows, 0, 0, [] { tRGBA c; c.rgba = 0x80FFFFFFu; return c; }());
            vskHandle fast = vskCreateFastBuffer(rows);
            for (auto _ : state)
                for (int i = 0; i < 256; ++i) c.call(target().solid, rows, fast);
            vskDeleteBuffer(fast);
            vskDeleteBuffer(rows);
        });
}

}  // namespace

int main(int argc, char** argv) {
    static const std::vector<Scene> scenes = makeScenes();
    static std::vector<Source> sources;
    sources.reserve(scenes.size());
    for (const Scene& s : scenes) sources.emplace_back(s);
    registerAll(sources);
    registerCallCosts();

    // Short runs by default; an explicit --benchmark_min_time wins.
    std::vector<char*> args(argv, argv + argc);
    static char quick[] = "--benchmark_min_time=0.05";
    bool hasMinTime = false;
    for (int i = 1; i < argc; ++i) hasMinTime |= std::strncmp(argv[i], "--benchmark_min_time", 20) == 0;
    if (!hasMinTime) args.insert(args.begin() + 1, quick);
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    benchmark::AddCustomContext("vsk kernels", vsk::px::activeVariant());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
