#include "obsimport/hour_selection.h"

namespace obsimport {

namespace {
std::int64_t distance(std::int64_t a, std::int64_t b) { return a < b ? b - a : a - b; }
}  // namespace

Offer HourSelector::offer(const PreparedReport& report, std::optional<Hour>& finished) {
  finished.reset();
  if (report.kind == PreparedReport::Kind::OutsideYear) return Offer::OutsideYear;
  const std::int64_t hour = report.hour;
  if (pending_) {
    if (hour < pending_->start) return Offer::OutOfOrder;
    if (hour == pending_->start) {
      const PreparedReport& best = pending_->report;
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
