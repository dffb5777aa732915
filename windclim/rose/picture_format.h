// The formats of the picture: SVG as drawn, or PNG and PDF drawn from it
// through librsvg and cairo, in memory.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace windclim {

enum class PictureFormat { Svg, Png, Pdf };
std::string_view nameOf(PictureFormat format);
std::optional<PictureFormat> pictureFormatNamed(std::string_view name);
// The format a file name's extension names (.svg, .png, .pdf, in any case),
// or none.
std::optional<PictureFormat> pictureFormatOfPath(std::string_view path);

// The bytes of the picture in a format: the SVG itself, a PNG of its size
// in pixels, or a PDF of one page of its size (a user unit is a pixel at
// 96 per inch). Empty, with `error`, when the libraries fail.
struct PictureBytes {
  std::string bytes;
  std::string error;
};
PictureBytes pictureIn(const std::string& svg, PictureFormat format);

}  // namespace windclim
