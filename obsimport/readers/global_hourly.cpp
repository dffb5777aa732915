/*
 * Reads global-hourly CSV rows by cutting each group field into its parts and handing them to the
 * ISD value decoder. readHeader must run first: it records the field count and the column of each
 * group, which readRow then relies on. A column the header lacks keeps a negative index and reads
 * as an empty field, so its group counts as missing instead of failing the row. The parts are
 * views into the row's text, not copies.
 */
#include "obsimport/readers/global_hourly.h"

#include "obsimport/readers/isd/isd_values.h"
#include "obsimport/report/civil_time.h"
#include "obsimport/source/text.h"

namespace obsimport {

namespace {

// The comma-separated parts of a group field, at most N.
template <std::size_t N>
struct Parts {
  std::string_view part[N];
  std::size_t count = 0;
};

// With N = 2, `a,b,c` keeps a and b and drops the rest, while `a,` counts two parts, the second
// empty. An empty group counts none, which lets readRow tell a missing group from one cut short.
template <std::size_t N>
Parts<N> split(std::string_view group) {
  Parts<N> p;
  if (group.empty()) return p;
  for (;;) {
    const std::size_t comma = group.find(',');
    if (p.count == N) break;
    p.part[p.count++] = group.substr(0, comma);
    if (comma == std::string_view::npos) break;
    group.remove_prefix(comma + 1);
  }
  return p;
}

std::string_view fieldAt(const CsvRows& row, int index) {
  return index < 0 ? std::string_view{} : trimBlanks(row.field(std::size_t(index)));
}

// The length is tested first, so the fixed positions read after it lie inside the text.
bool readDate(std::string_view text, CivilTime& t) {
  // exactly YYYY-MM-DDTHH:MM:SS
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':')
    return false;
  t.year = digitsValue(text.substr(0, 4));
  t.month = digitsValue(text.substr(5, 2));
  t.day = digitsValue(text.substr(8, 2));
  t.hour = digitsValue(text.substr(11, 2));
  t.minute = digitsValue(text.substr(14, 2));
  t.second = digitsValue(text.substr(17, 2));
  return isValid(t);
}

}  // namespace

bool looksLikeGlobalHourlyHeader(std::string_view line) {
  // The 16 characters are both quoted names and the comma between them; a shorter line simply
  // compares unequal.
  return withoutByteOrderMark(line).substr(0, 16) == "\"STATION\",\"DATE\"";
}

std::optional<std::string> GlobalHourlyReader::readHeader(const CsvRows& row) {
  fieldCount_ = row.size();
  for (std::size_t i = 0; i < row.size(); ++i) {
    const std::string_view name = trimBlanks(row.field(i));
    const int index = int(i);
    if (name == "REPORT_TYPE")
      reportType_ = index;
    else if (name == "WND")
      wind_ = index;
    else if (name == "CIG")
      ceiling_ = index;
    else if (name == "TMP")
      temperature_ = index;
    else if (name == "GF1")
      sky_ = index;
    else if (name.size() == 3 && (name[0] == 'G') && name[2] >= '1' && name[2] <= '6') {
      // The digit was checked to be 1 to 6, so the slot stays within 0 to 5: `GA3` goes to
      // layers_[2].
      if (name[1] == 'A') layers_[name[2] - '1'] = index;
      if (name[1] == 'D') summations_[name[2] - '1'] = index;
    }
  }
  return std::nullopt;
}

LineResult GlobalHourlyReader::readRow(const CsvRows& row, Report& report) const {
  // With a field more or less, the recorded columns could point at the wrong groups.
  if (row.size() != fieldCount_)
    return {LineKind::Unreadable, "field count differs from the header's"};
  CivilTime t;
  if (!readDate(fieldAt(row, 1), t))
    return {LineKind::Unreadable, "DATE is not YYYY-MM-DDTHH:MM:SS"};
  const std::string_view station = fieldAt(row, 0);

  IsdValues v;
  // Eleven characters hold both ids, six then five; with any other length neither is set here.
  if (station.size() == 11) {
    v.usaf = station.substr(0, 6);
    v.wban = station.substr(6, 5);
  }
  v.reportType = fieldAt(row, reportType_);

  // An empty group is missing values: the codes that say so.
  const auto wind = split<5>(fieldAt(row, wind_));
  if (wind.count == 0) {
    v.direction = "999", v.directionQuality = "9", v.windType = "9", v.speed = "9999",
    v.speedQuality = "9";
  } else if (wind.count < 5) {
    return {LineKind::Unreadable, "WND has fewer than 5 parts"};
  } else {
    v.direction = wind.part[0], v.directionQuality = wind.part[1], v.windType = wind.part[2];
    v.speed = wind.part[3], v.speedQuality = wind.part[4];
  }
  const auto ceiling = split<2>(fieldAt(row, ceiling_));
  if (ceiling.count == 0) {
    v.ceiling = "99999", v.ceilingQuality = "9";
  } else if (ceiling.count < 2) {
    return {LineKind::Unreadable, "CIG has fewer than 2 parts"};
  } else {
    v.ceiling = ceiling.part[0], v.ceilingQuality = ceiling.part[1];
  }
  const auto temperature = split<2>(fieldAt(row, temperature_));
  if (temperature.count == 0) {
    v.temperature = "+9999", v.temperatureQuality = "9";
  } else if (temperature.count < 2) {
    return {LineKind::Unreadable, "TMP has fewer than 2 parts"};
  } else {
    v.temperature = temperature.part[0], v.temperatureQuality = temperature.part[1];
  }

  // Cover groups cut short are missing.
  if (const auto sky = split<3>(fieldAt(row, sky_)); sky.count == 3) {
    // One quality code, the third part, serves both the total and the opaque cover.
    v.totalCoverage = {sky.part[0], sky.part[2]};
    v.opaqueCoverage = {sky.part[1], sky.part[2]};
  }
  for (int i = 0; i < 6; ++i) {
    if (const auto ga = split<2>(fieldAt(row, layers_[i])); ga.count == 2)
      v.layers[i] = {ga.part[0], ga.part[1]};
    // The middle part is not passed on, but it must be present for the quality code to be the
    // third.
    if (const auto gd = split<3>(fieldAt(row, summations_[i])); gd.count == 3)
      v.summations[i] = {gd.part[0], gd.part[2]};
  }

  // The report is first touched here, so a row refused earlier leaves it as it was; the time is
  // set only once the values decode.
  if (const char* reason = decodeIsdValues(v, report)) return {LineKind::Unreadable, reason};
  report.setTime(t);
  return {LineKind::Report, ""};
}

}  // namespace obsimport
