// librsvg and cairo, loaded when a picture is first drawn in PNG or PDF
// rather than when the program starts: they bring some fifty libraries with
// them, whose loading would take longer than a run that only writes a table
// of a year of hours. The functions keep their own types (from the
// libraries' headers), found once, by name.
#pragma once

#include <cairo-pdf.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <string>

namespace windclim {

struct DrawingLibraries {
  decltype(&rsvg_handle_new_from_data) rsvgHandleNewFromData;
  decltype(&rsvg_handle_get_intrinsic_size_in_pixels) rsvgHandleGetIntrinsicSizeInPixels;
  decltype(&rsvg_handle_render_document) rsvgHandleRenderDocument;
  decltype(&g_object_unref) gObjectUnref;
  decltype(&g_error_free) gErrorFree;
  decltype(&cairo_pdf_surface_create_for_stream) cairoPdfSurfaceCreateForStream;
  decltype(&cairo_image_surface_create) cairoImageSurfaceCreate;
  decltype(&cairo_surface_write_to_png_stream) cairoSurfaceWriteToPngStream;
  decltype(&cairo_surface_finish) cairoSurfaceFinish;
  decltype(&cairo_surface_status) cairoSurfaceStatus;
  decltype(&cairo_surface_destroy) cairoSurfaceDestroy;
  decltype(&cairo_create) cairoCreate;
  decltype(&cairo_scale) cairoScale;
  decltype(&cairo_status) cairoStatus;
  decltype(&cairo_status_to_string) cairoStatusToString;
  decltype(&cairo_destroy) cairoDestroy;
};

// The libraries, loaded at the first call and kept for the life of the
// process; null, with `error` set, when they cannot be loaded or lack a
// function.
const DrawingLibraries* drawingLibraries(std::string& error);

}  // namespace windclim
