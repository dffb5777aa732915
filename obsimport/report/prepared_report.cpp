#include "obsimport/report/prepared_report.h"

#include "obsimport/report/civil_time.h"

namespace obsimport {

std::uint8_t missingFieldsOf(const HourFields& f) {
  unsigned bits = 0;
  if (f.ceiling.kind == Ceiling::Missing) bits |= MISSING_CEILING;
  if (!f.windDirection) bits |= MISSING_DIRECTION;
  if (!f.windSpeed) bits |= MISSING_SPEED;
  if (!f.temperature) bits |= MISSING_TEMPERATURE;
  if (!f.totalCover) bits |= MISSING_TOTAL_COVER;
  if (!f.opaqueCover) bits |= MISSING_OPAQUE_COVER;
  return std::uint8_t(bits);
}

namespace {

// The calendar time of the hour a report belongs to: its own date and hour,
// or the next hour when it is made at half past or later (the next day's
// only from 23:30 on).
CivilTime hourOf(const Report& report, std::int64_t hour) {
  const CivilTime& t = report.civil;
  if (t.minute < 30) return CivilTime{t.year, t.month, t.day, t.hour, 0, 0};
  if (t.hour < 23) return CivilTime{t.year, t.month, t.day, t.hour + 1, 0, 0};
  return civilOf(hour);
}

}  // namespace

bool prepareReport(const LineResult& line, Report& report, const Preparation& how,
                   PreparedReport& out) {
  using Kind = PreparedReport::Kind;
  if (line.kind == LineKind::Nothing) return false;
  if (line.kind == LineKind::Unreadable) {
    out.kind = Kind::Unreadable;
    out.reason = line.reason;
    return true;
  }
  if (how.station) report.station = *how.station;
  if (report.station < 0) {
    out.kind = Kind::Unreadable;
    out.reason = "no station number in its ids";
    return true;
  }
  out.station = report.station;
  out.time = report.time;
  out.hour = nearestHour(report.time);
  if (report.typeNotUsed) {
    out.kind = Kind::TypeNotUsed;
    return true;
  }
  // The calendar hour only when the year or the record needs it.
  const CivilTime hour = how.year || how.record ? hourOf(report, out.hour) : CivilTime{};
  if (how.year && hour.year != *how.year) {
    out.kind = Kind::OutsideYear;
    return true;
  }
  out.kind = Kind::Report;
  if (report.fields.variableWind()) {
    HourFields written = report.fields;
    if (how.variableWind == VariableWind::Calm) setWind(written, 0, 0);
    out.missing = std::uint8_t(missingFieldsOf(written) | VARIABLE_WIND);
    if (how.record) formatRecord(report.station, hour, written, out.record);
    return true;
  }
  out.missing = missingFieldsOf(report.fields);
  if (how.record) formatRecord(report.station, hour, report.fields, out.record);
  return true;
}

}  // namespace obsimport
