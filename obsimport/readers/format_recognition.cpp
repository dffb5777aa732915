/*
 * Tries the header and line recognisers in a fixed order and returns the format of the first that
 * accepts the line.
 */
#include "obsimport/readers/format_recognition.h"

#include "obsimport/readers/ghcnh/ghcnh.h"
#include "obsimport/readers/global_hourly.h"
#include "obsimport/readers/isd/isd_line.h"
#include "obsimport/readers/isd_lite.h"

namespace obsimport {

InputFormat recogniseFormat(std::string_view firstLine, bool genericGiven) {
  if (looksLikeGlobalHourlyHeader(firstLine)) return InputFormat::GlobalHourly;
  if (looksLikeGhcnhHeader(firstLine)) return InputFormat::Ghcnh;
  if (looksLikeIsdLine(firstLine)) return InputFormat::IsdFullFormat;
  if (looksLikeIsdLiteLine(firstLine)) return InputFormat::IsdLite;
  // The options count only here, so a recognised first line wins over a given generic CSV.
  return genericGiven ? InputFormat::GenericCsv : InputFormat::Unknown;
}

}  // namespace obsimport
