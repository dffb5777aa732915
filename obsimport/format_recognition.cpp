/*
 * Chooses an input's format from its first line alone: the tests run in a fixed order and the
 * first to accept the line wins, so their order decides wherever two could accept the same one.
 */
#include "obsimport/format_recognition.h"

#include "obsimport/ghcnh.h"
#include "obsimport/global_hourly.h"
#include "obsimport/isd_line.h"
#include "obsimport/isd_lite.h"

namespace obsimport {

InputFormat recogniseFormat(std::string_view firstLine, bool genericGiven) {
  if (looksLikeGlobalHourlyHeader(firstLine)) return InputFormat::GlobalHourly;
  if (looksLikeGhcnhHeader(firstLine)) return InputFormat::Ghcnh;
  if (looksLikeIsdLine(firstLine)) return InputFormat::IsdFullFormat;
  if (looksLikeIsdLiteLine(firstLine)) return InputFormat::IsdLite;
  // No test recognises a generic CSV; it is the fallback, taken only when the caller says its
  // options were given.
  return genericGiven ? InputFormat::GenericCsv : InputFormat::Unknown;
}

const char* formatName(InputFormat format) {
  switch (format) {
    case InputFormat::IsdFullFormat: return "ISD full format";
    case InputFormat::GlobalHourly: return "global-hourly CSV";
    case InputFormat::IsdLite: return "ISD-Lite";
    case InputFormat::Ghcnh: return "GHCNh";
    case InputFormat::GenericCsv: return "generic CSV";
    case InputFormat::Unknown: break;
  }
  return "unknown";
}

}  // namespace obsimport
