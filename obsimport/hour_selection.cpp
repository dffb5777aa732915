/*
 * Picks one report per hour from reports whose hours do not go backwards. Two slots take turns:
 * one holds the pending hour, the other the hour last finished, which the caller reads through a
 * pointer.
 */
#include "obsimport/hour_selection.h"

namespace obsimport {

namespace {
std::int64_t distance(std::int64_t a, std::int64_t b) { return a < b ? b - a : a - b; }
}  // namespace

Offer HourSelector::offer(const PreparedReport& report, const Hour*& finished) {
  finished = nullptr;
  if (report.kind == PreparedReport::Kind::OutsideYear) return Offer::OutsideYear;
  const std::int64_t hour = report.hour;
  Hour& pending = hours_[pending_];
  if (any_) {
    if (hour < pending.start) return Offer::OutOfOrder;
    if (hour == pending.start) {
      const PreparedReport& best = pending.report;
      const std::int64_t d = distance(report.time, hour), bestD = distance(best.time, hour);
      // For 12:00, reports at 11:50 and 12:10 are both 600 seconds away; 11:50 wins whichever
      // comes first.
      if (d < bestD || (d == bestD && report.time < best.time)) {
        pending.report = report;
        return Offer::Taken;
      }
      return Offer::NotNearest;
    }
    finished = &pending;
    pending_ ^= 1;
  }
  any_ = true;
  hours_[pending_].start = hour;
  hours_[pending_].report = report;
  return Offer::Taken;
}

const Hour* HourSelector::finish() {
  if (!any_) return nullptr;
  any_ = false;
  return &hours_[pending_];
}

}  // namespace obsimport
