#include "obsimport/hour_selection.h"

#include "obsimport/civil_time.h"

namespace obsimport {

namespace {
std::int64_t distance(std::int64_t a, std::int64_t b) { return a < b ? b - a : a - b; }
}  // namespace

Offer HourSelector::offer(const Report& report, std::optional<Hour>& finished) {
  finished.reset();
  const std::int64_t hour = nearestHour(report.time);
  if (year_ && civilOf(hour).year != *year_) return Offer::OutsideYear;
  if (pending_) {
    if (hour < pending_->start) return Offer::OutOfOrder;
    if (hour == pending_->start) {
      const Report& best = pending_->report;
      const std::int64_t d = distance(report.time, hour), bestD = distance(best.time, hour);
      if (d < bestD || (d == bestD && report.time < best.time)) {
        pending_->report = report;
        return Offer::Taken;
      }
      return Offer::NotNearest;
    }
    finished = std::move(pending_);
  }
  pending_ = Hour{hour, report};
  return Offer::Taken;
}

std::optional<Hour> HourSelector::finish() {
  std::optional<Hour> h = std::move(pending_);
  pending_.reset();
  return h;
}

}  // namespace obsimport
