/*
 * Chooses a picture format by name or by file extension and turns SVG text into that format. SVG
 * passes straight through; for PNG and PDF the text is parsed by librsvg, drawn on a cairo surface
 * and collected as bytes in memory. Failures come back as a message with no bytes. Library objects
 * are held by owning pointers, so each early return releases them.
 */
#include "windclim/rose/picture_format.h"

#include <array>
#include <cctype>
#include <memory>

#include "windclim/rose/drawing_libraries.h"

namespace windclim {
namespace {

// The position is the enum value, cast both ways below, so the order must match `PictureFormat`.
constexpr std::array<std::string_view, 3> kNames{"svg", "png", "pdf"};

// Called by cairo with each piece of output; the closure is the string that collects them.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// The deleters carry the function table because the release functions are known only at run time.
// The table lives as long as the process, so the pointer stays valid.
struct HandleFree {
  const DrawingLibraries* lib;
  void operator()(RsvgHandle* h) const { lib->gObjectUnref(h); }
};
struct SurfaceFree {
  const DrawingLibraries* lib;
  void operator()(cairo_surface_t* s) const { lib->cairoSurfaceDestroy(s); }
};
struct ContextFree {
  const DrawingLibraries* lib;
  void operator()(cairo_t* c) const { lib->cairoDestroy(c); }
};

// Takes over the error: its text is copied before it is freed, so the caller must not use it
// afterwards.
std::string messageOf(const DrawingLibraries& lib, GError* error, const char* what) {
  std::string text =
      std::string(what) + (error != nullptr ? ": " + std::string(error->message) : "");
  if (error != nullptr) lib.gErrorFree(error);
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
  // Only the last path component counts, so the dot in "plots.d/rose" is not taken for an
  // extension.
  const std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = base.rfind('.');
  // A leading dot marks a hidden file: ".svg" has no extension, while "rose.PNG" gives png.
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  std::string extension(base.substr(dot + 1));
  // `tolower` is undefined for negative values, which a plain char may have, hence the cast.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return pictureFormatNamed(extension);
}

PictureBytes pictureIn(const std::string& svg, PictureFormat format) {
  // Returning here keeps SVG output independent of the drawing libraries, which are not even
  // loaded.
  if (format == PictureFormat::Svg) return {svg, {}};
  std::string missing;
  const DrawingLibraries* found = drawingLibraries(missing);
  if (found == nullptr) return {{}, "the picture could not be drawn: " + missing};
  const DrawingLibraries& lib = *found;
  GError* error = nullptr;
  const std::unique_ptr<RsvgHandle, HandleFree> handle(
      lib.rsvgHandleNewFromData(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error),
      HandleFree{&lib});
  if (!handle) return {{}, messageOf(lib, error, "the picture could not be read back")};
  double width = 0;
  double height = 0;
  if (!lib.rsvgHandleGetIntrinsicSizeInPixels(handle.get(), &width, &height) || width < 1 ||
      height < 1) {
    return {{}, "the picture has no size"};
  }
  // Declared before the surface so that it is destroyed after it: a PDF surface may still write to
  // `out.bytes` while being destroyed on an early return.
  PictureBytes out;
  // A PDF page in points, 72 to the inch; the picture's pixels are 96.
  const double scale = format == PictureFormat::Pdf ? 72.0 / 96.0 : 1.0;
  // A picture 960 pixels wide becomes a PDF page of 720 points; for PNG the size is rounded to
  // whole pixels.
  const std::unique_ptr<cairo_surface_t, SurfaceFree> surface(
      format == PictureFormat::Pdf
          ? lib.cairoPdfSurfaceCreateForStream(appendBytes, &out.bytes, width * scale,
                                               height * scale)
          : lib.cairoImageSurfaceCreate(CAIRO_FORMAT_ARGB32, static_cast<int>(width + 0.5),
                                        static_cast<int>(height + 0.5)),
      SurfaceFree{&lib});
  {
    // The inner block releases the context before the surface is written out.
    const std::unique_ptr<cairo_t, ContextFree> cr(lib.cairoCreate(surface.get()),
                                                   ContextFree{&lib});
    // The document is drawn in its own pixels, and this scale maps them to the page; for PNG it is
    // 1.
    lib.cairoScale(cr.get(), scale, scale);
    const RsvgRectangle viewport{0, 0, width, height};
    if (!lib.rsvgHandleRenderDocument(handle.get(), cr.get(), &viewport, &error)) {
      return {{}, messageOf(lib, error, "the picture could not be drawn")};
    }
    if (lib.cairoStatus(cr.get()) != CAIRO_STATUS_SUCCESS) {
      return {{},
              std::string("the picture could not be drawn: ") +
                  lib.cairoStatusToString(lib.cairoStatus(cr.get()))};
    }
  }
  if (format == PictureFormat::Png) {
    const cairo_status_t status =
        lib.cairoSurfaceWriteToPngStream(surface.get(), appendBytes, &out.bytes);
    if (status != CAIRO_STATUS_SUCCESS) {
      return {{}, std::string("the PNG could not be made: ") + lib.cairoStatusToString(status)};
    }
  } else {
    // Finishing makes cairo write the rest of the PDF. It has to happen before the status is read
    // and before the bytes are returned, or the file would be incomplete.
    lib.cairoSurfaceFinish(surface.get());
    if (lib.cairoSurfaceStatus(surface.get()) != CAIRO_STATUS_SUCCESS) {
      return {{},
              std::string("the PDF could not be made: ") +
                  lib.cairoStatusToString(lib.cairoSurfaceStatus(surface.get()))};
    }
  }
  return out;
}

}  // namespace windclim

#ifdef WEATHEROBS_SANITIZE
// Fontconfig, under librsvg's text, keeps its font caches for the life of
// the process and never frees them: not a leak of this program's.
extern "C" const char* __lsan_default_suppressions() {
  // The leak checker matches this pattern against the modules in a leak's stack.
  return "leak:libfontconfig.so\n";
}
#endif
