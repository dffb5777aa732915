/*
 * Loads the drawing library at run time and fills a table of function pointers from it. The first
 * request does the work and its outcome, good or bad, is kept for all later ones. A caller gets
 * the table only if every function was found.
 */
#include "windclim/rose/drawing_libraries.h"

#include <dlfcn.h>

#include <cstring>

namespace windclim {
namespace {

// The outcome of the one attempt to load, functions and message together.
struct Loaded {
  DrawingLibraries functions{};
  std::string error;  // empty when every function was found
};

// A function by name, in librsvg or the libraries it was linked with
// (cairo, GObject and GLib among them).
template <typename Function>
void find(void* library, const char* name, Function& function, std::string& error) {
  // Only the first function that is not found is named; the search goes on, but later failures
  // leave the message as it is.
  void* address = ::dlsym(library, name);
  static_assert(sizeof address == sizeof function);
  // The address is copied as bytes because C++ does not guarantee a cast from an object pointer to
  // a function pointer; the assertion above ensures that the sizes agree.
  std::memcpy(&function, &address, sizeof function);
  if (function == nullptr && error.empty())
    error = std::string(WINDCLIM_RSVG_LIBRARY) + " lacks " + name;
}

// The library is never closed after a successful load, since the pointers must stay valid until
// the process ends.
Loaded load() {
  Loaded out;
  void* library = ::dlopen(WINDCLIM_RSVG_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = ::dlerror();
    out.error = std::string(WINDCLIM_RSVG_LIBRARY) + " cannot be loaded" +
                (why != nullptr ? std::string(": ") + why : std::string());
    return out;
  }
  DrawingLibraries& f = out.functions;
  std::string& e = out.error;
  find(library, "rsvg_handle_new_from_data", f.rsvgHandleNewFromData, e);
  find(library, "rsvg_handle_get_intrinsic_size_in_pixels", f.rsvgHandleGetIntrinsicSizeInPixels,
       e);
  find(library, "rsvg_handle_render_document", f.rsvgHandleRenderDocument, e);
  find(library, "g_object_unref", f.gObjectUnref, e);
  find(library, "g_error_free", f.gErrorFree, e);
  find(library, "cairo_pdf_surface_create_for_stream", f.cairoPdfSurfaceCreateForStream, e);
  find(library, "cairo_image_surface_create", f.cairoImageSurfaceCreate, e);
  find(library, "cairo_surface_write_to_png_stream", f.cairoSurfaceWriteToPngStream, e);
  find(library, "cairo_surface_finish", f.cairoSurfaceFinish, e);
  find(library, "cairo_surface_status", f.cairoSurfaceStatus, e);
  find(library, "cairo_surface_destroy", f.cairoSurfaceDestroy, e);
  find(library, "cairo_create", f.cairoCreate, e);
  find(library, "cairo_scale", f.cairoScale, e);
  find(library, "cairo_status", f.cairoStatus, e);
  find(library, "cairo_status_to_string", f.cairoStatusToString, e);
  find(library, "cairo_destroy", f.cairoDestroy, e);
  return out;
}

}  // namespace

const DrawingLibraries* drawingLibraries(std::string& error) {
  // A local static is initialised once, even when threads arrive together. A failed load is not
  // tried again: later calls return null with the same message.
  static const Loaded loaded = load();
  // On success this clears whatever the caller's string held.
  error = loaded.error;
  return loaded.error.empty() ? &loaded.functions : nullptr;
}

}  // namespace windclim
