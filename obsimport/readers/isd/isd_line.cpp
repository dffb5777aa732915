#include "obsimport/readers/isd/isd_line.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "obsimport/report/civil_time.h"
#include "obsimport/readers/isd/isd_values.h"
#include "obsimport/source/text.h"

namespace obsimport {

namespace {

constexpr std::size_t kFixedPart = 105;

// Columns first to last, 1-based, of a line that holds them (the fixed part
// is checked once for its length).
std::string_view columns(std::string_view line, std::size_t first, std::size_t last) {
  return std::string_view(line.data() + (first - 1), last - first + 1);
}

// Where the groups the rules use begin in the additional data section
// (after the identifier; npos when absent), found in one pass over the
// section: it runs from "ADD" in columns 106-108 to the first "REM", "EQD"
// or "QNN", and each group counts at the first occurrence of its
// identifier.
struct SectionGroups {
  std::string_view section;
  std::size_t gf = std::string_view::npos;
  std::size_t ga[6], gd[6];

  explicit SectionGroups(std::string_view line) {
    std::fill(std::begin(ga), std::end(ga), std::string_view::npos);
    std::fill(std::begin(gd), std::end(gd), std::string_view::npos);
    if (line.size() < kFixedPart + 3 || line[kFixedPart] != 'A' || line[kFixedPart + 1] != 'D' ||
        line[kFixedPart + 2] != 'D')
      return;
    section = std::string_view(line.data() + kFixedPart + 3, line.size() - kFixedPart - 3);
    // Each marker is looked for only before the earliest one found so far.
    for (std::string_view marker : {std::string_view("REM", 3), std::string_view("EQD", 3), std::string_view("QNN", 3)})
      if (const std::size_t at = section.find(marker); at != std::string_view::npos) section = std::string_view(section.data(), at);
    // Each identifier begins with G: jump from one G to the next.
    const char* const base = section.data();
    const char* const last = base + section.size();
    for (const char* g = base; last - g >= 3; ++g) {
      g = static_cast<const char*>(std::memchr(g, 'G', std::size_t(last - g)));
      if (g == nullptr || last - g < 3) break;
      const char b = g[1], c = g[2];
      const std::size_t after = std::size_t(g - base) + 3;
      if (b == 'F' && c == '1') {
        if (gf == std::string_view::npos) gf = after;
      } else if ((b == 'A' || b == 'D') && c >= '1' && c <= '6') {
        std::size_t& at = (b == 'A' ? ga : gd)[c - '1'];
        if (at == std::string_view::npos) at = after;
      }
    }
  }

  // The `length` characters after an identifier; empty when absent or cut short.
  std::string_view group(std::size_t at, std::size_t length) const {
    if (at == std::string_view::npos || at > section.size() || section.size() - at < length) return {};
    return std::string_view(section.data() + at, length);
  }
};

// `n` characters from `at` of a group known to hold them.
std::string_view part(std::string_view group, std::size_t at, std::size_t n) {
  return std::string_view(group.data() + at, n);
}

bool readDateTime(std::string_view text, CivilTime& t) {
  if (text.size() != 12) return false;
  int d[12];
  for (std::size_t i = 0; i < 12; ++i) {
    if (!isDigit(text[i])) return false;
    d[i] = int(recio::bytes::digitValue(text[i]));
  }
  t.year = ((d[0] * 10 + d[1]) * 10 + d[2]) * 10 + d[3];
  t.month = d[4] * 10 + d[5];
  t.day = d[6] * 10 + d[7];
  t.hour = d[8] * 10 + d[9];
  t.minute = d[10] * 10 + d[11];
  t.second = 0;
  return isValid(t);
}

}  // namespace

bool looksLikeIsdLine(std::string_view line) {
  return line.size() >= 35 && allDigits(line.substr(0, 4)) && allDigits(columns(line, 16, 27)) &&
         (line[28] == '+' || line[28] == '-') && (line[34] == '+' || line[34] == '-');
}

LineResult readIsdLine(std::string_view line, Report& report) {
  if (line.empty()) return {LineKind::Nothing, ""};
  if (line.size() < kFixedPart) return {LineKind::Unreadable, "shorter than 105 columns"};
  CivilTime t;
  if (!readDateTime(columns(line, 16, 27), t)) return {LineKind::Unreadable, "invalid date and time"};

  IsdValues v;
  v.usaf = columns(line, 5, 10);
  v.wban = columns(line, 11, 15);
  v.reportType = columns(line, 42, 46);
  v.direction = columns(line, 61, 63);
  v.directionQuality = columns(line, 64, 64);
  v.windType = columns(line, 65, 65);
  v.speed = columns(line, 66, 69);
  v.speedQuality = columns(line, 70, 70);
  v.ceiling = columns(line, 71, 75);
  v.ceilingQuality = columns(line, 76, 76);
  v.temperature = columns(line, 88, 92);
  v.temperatureQuality = columns(line, 93, 93);

  const SectionGroups groups(line);
  if (const std::string_view gf = groups.group(groups.gf, 5); !gf.empty()) {
    v.totalCoverage = {part(gf, 0, 2), part(gf, 4, 1)};
    v.opaqueCoverage = {part(gf, 2, 2), part(gf, 4, 1)};
  }
  for (int i = 0; i < 6; ++i) {
    if (const std::string_view ga = groups.group(groups.ga[i], 3); !ga.empty()) v.layers[i] = {part(ga, 0, 2), part(ga, 2, 1)};
    if (const std::string_view gd = groups.group(groups.gd[i], 4); !gd.empty()) v.summations[i] = {part(gd, 0, 1), part(gd, 3, 1)};
  }

  if (const char* reason = decodeIsdValues(v, report)) return {LineKind::Unreadable, reason};
  report.setTime(t);
  return {LineKind::Report, ""};
}

}  // namespace obsimport
