/*
 * Draws SVG text into an Image of a requested size. librsvg parses the text and paints on a Cairo
 * surface, whose pixels are then converted one by one to straight alpha. renderSvgFile loads a
 * file and takes the same path. The library objects are held by smart pointers, so they are
 * released on errors as well.
 */
#include "assets/svg.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace assets {
namespace {

struct GObjectUnref {
  void operator()(void* p) const { g_object_unref(p); }
};
struct SurfaceDestroy {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoDestroy {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};

// Takes over error and frees it, so its text has to be copied first and the caller must not use it
// again. A null error gives the short message.
std::runtime_error svgError(const char* what, GError* error) {
  std::string message = std::string("SVG: ") + what;
  if (error) {
    message += ": ";
    message += error->message;
    g_error_free(error);
  }
  return std::runtime_error(message);
}

}  // namespace

Image renderSvg(std::string_view svg, int width, int height) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("SVG: size must be positive");
  GError* error = nullptr;
  std::unique_ptr<RsvgHandle, GObjectUnref> handle(
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error));
  if (!handle) throw svgError("cannot parse", error);

  std::unique_ptr<cairo_surface_t, SurfaceDestroy> surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  // Cairo reports failure through the surface's status and not through a null pointer, for
  // instance when the size is too large.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) throw svgError("cannot make a canvas", nullptr);
  {
    // The inner block ends the drawing context before the surface is flushed and its pixels are
    // read.
    std::unique_ptr<cairo_t, CairoDestroy> cr(cairo_create(surface.get()));
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error)) throw svgError("cannot render", error);
  }
  // Finishes any pending drawing, which Cairo requires before direct access to the pixels.
  cairo_surface_flush(surface.get());

  // Cairo keeps premultiplied native-endian 0xAARRGGBB words.
  Image out(width, height);
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < height; ++y) {
    // Rows are found by stride, as Cairo may pad them beyond width * 4 bytes.
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      const uint32_t p = row[x];
      const uint32_t a = p >> 24;
      // Undoes the premultiplication with rounding: value 64 at alpha 128 gives (64 * 255 + 64) /
      // 128 = 128. Alpha 0 yields 0 instead of a division by zero, and the cap keeps the result
      // within a byte.
      auto un = [a](uint32_t v) { return static_cast<uint8_t>(a ? std::min<uint32_t>(255, (v * 255 + a / 2) / a) : 0); };
      out.at(x, y) = {un((p >> 16) & 0xFF), un((p >> 8) & 0xFF), un(p & 0xFF), static_cast<uint8_t>(a)};
    }
  }
  return out;
}

Image renderSvgFile(const std::filesystem::path& file, int width, int height) {
  // Binary mode hands the bytes to the parser unchanged.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("SVG: cannot open " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  return renderSvg(text.str(), width, height);
}

}  // namespace assets
