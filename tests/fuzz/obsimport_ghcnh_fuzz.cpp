// GHCNh lines: byte 0 picks the header (0 a v1.0.1 header, 1 a v1.1.0
// header, each with the columns read and a few others; 2 the first line of
// the rest) and, by bit 2, whether --station is given. The rest is lines,
// each read as the importer reads it; every report is checked as above, and
// a variable wind has a speed above calm and no direction. A second reader
// reads every number through the exact rules alone (the general path): it
// must give the same result and report.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "obsimport/readers/ghcnh/ghcnh.h"
#include "obsimport_fuzz_support.h"

namespace {

std::string header(const char* fixed, std::initializer_list<const char*> elements) {
  std::string h = fixed;
  for (const char* e : elements) {
    h += std::string("|") + e;
    for (const char* a : {"_Measurement_Code", "_Quality_Code", "_Report_Type", "_Source_Code",
                          "_Source_Station_ID"})
      h += std::string("|") + e + a;
  }
  return h;
}

const std::string kHeaders[2] = {
    header("Station_ID|Station_name|Year|Month|Day|Hour|Minute|Latitude|Longitude|Elevation",
           {"temperature", "wind_direction", "wind_speed", "wind_gust", "sky_cover_1",
            "sky_cover_baseht_1", "sky_cover_2", "sky_cover_baseht_2", "sky_cover_3",
            "sky_cover_baseht_3", "remarks"}),
    header("STATION|Station_name|DATE|Year|Month|Day|Hour|Minute|LATITUDE|LONGITUDE|ELEVATION",
           {"temperature", "wind_direction", "wind_speed", "ceiling_height", "sky_cover_layer_1",
            "sky_cover_layer_2", "sky_cover_layer_baseht_1", "sky_cover_layer_baseht_2",
            "sky_cover_summation_1", "sky_cover_summation_2", "sky_cover_summation_baseht_1",
            "sky_cover_summation_baseht_2", "REM"}),
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int which = (data[0] & 3) % 3;
  obsimport::GhcnhReader reader((data[0] & 4) != 0, true), exact((data[0] & 4) != 0, false);
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto line = [&](std::string_view l) {
    obsimport::Report report;
    const obsimport::LineResult r = reader.readLine(l, report);
    obsimport::Report general;
    const obsimport::LineResult g = exact.readLine(l, general);
    if (g.kind != r.kind || std::string_view(g.reason) != r.reason ||
        exact.failure() != reader.failure())
      obsimport_fuzz::fail("the exact numbers read the line otherwise");
    if (!reader.failure().empty()) return false;
    if (r.kind != obsimport::LineKind::Report) return true;
    if (general.station != report.station || general.typeNotUsed != report.typeNotUsed ||
        !(general.fields == report.fields) || general.time != report.time)
      obsimport_fuzz::fail("the exact numbers give another report");
    obsimport_fuzz::checkReport(report);
    const obsimport::HourFields& f = report.fields;
    if (f.variableWind() && (f.windDirection || !f.windSpeed || *f.windSpeed == 0))
      obsimport_fuzz::fail("variable wind");
    if (!(data[0] & 4) && report.station < 0) obsimport_fuzz::fail("a report without a station");
    return true;
  };
  if (which < 2 && !line(kHeaders[which])) return 0;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    if (!line(text.substr(0, nl)) || nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return 0;
}
