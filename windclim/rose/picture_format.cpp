#include "windclim/rose/picture_format.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <array>
#include <cctype>
#include <memory>

namespace windclim {
namespace {

constexpr std::array<std::string_view, 3> kNames{"svg", "png", "pdf"};

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

struct HandleFree {
  void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
struct SurfaceFree {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextFree {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};

std::string messageOf(GError* error, const char* what) {
  std::string text =
      std::string(what) + (error != nullptr ? ": " + std::string(error->message) : "");
  if (error != nullptr) g_error_free(error);
  return text;
}

}  // namespace

std::string_view nameOf(PictureFormat format) {
  return kNames[static_cast<std::size_t>(format)];
}

std::optional<PictureFormat> pictureFormatNamed(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<PictureFormat>(i);
  }
  return std::nullopt;
}

std::optional<PictureFormat> pictureFormatOfPath(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = base.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  std::string extension(base.substr(dot + 1));
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return pictureFormatNamed(extension);
}

PictureBytes pictureIn(const std::string& svg, PictureFormat format) {
  if (format == PictureFormat::Svg) return {svg, {}};
  GError* error = nullptr;
  const std::unique_ptr<RsvgHandle, HandleFree> handle(
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error));
  if (!handle) return {{}, messageOf(error, "the picture could not be read back")};
  double width = 0;
  double height = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height) || width < 1 ||
      height < 1) {
    return {{}, "the picture has no size"};
  }
  PictureBytes out;
  // A PDF page in points, 72 to the inch; the picture's pixels are 96.
  const double scale = format == PictureFormat::Pdf ? 72.0 / 96.0 : 1.0;
  const std::unique_ptr<cairo_surface_t, SurfaceFree> surface(
      format == PictureFormat::Pdf
          ? cairo_pdf_surface_create_for_stream(appendBytes, &out.bytes, width * scale,
                                                height * scale)
          : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width + 0.5),
                                       static_cast<int>(height + 0.5)));
  {
    const std::unique_ptr<cairo_t, ContextFree> cr(cairo_create(surface.get()));
    cairo_scale(cr.get(), scale, scale);
    const RsvgRectangle viewport{0, 0, width, height};
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error)) {
      return {{}, messageOf(error, "the picture could not be drawn")};
    }
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
      return {{},
              std::string("the picture could not be drawn: ") +
                  cairo_status_to_string(cairo_status(cr.get()))};
    }
  }
  if (format == PictureFormat::Png) {
    const cairo_status_t status =
        cairo_surface_write_to_png_stream(surface.get(), appendBytes, &out.bytes);
    if (status != CAIRO_STATUS_SUCCESS) {
      return {{}, std::string("the PNG could not be made: ") + cairo_status_to_string(status)};
    }
  } else {
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
      return {{},
              std::string("the PDF could not be made: ") +
                  cairo_status_to_string(cairo_surface_status(surface.get()))};
    }
  }
  return out;
}

}  // namespace windclim

#ifdef WEATHEROBS_SANITIZE
// Fontconfig, under librsvg's text, keeps its font caches for the life of
// the process and never frees them: not a leak of this program's.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif
