/*
 * Holds the best report so far of the current hour and hands that hour over when a report of a
 * later one arrives. The caller has to use what `finished` points to before its next offer, and to
 * call finish() after the last report, since nothing later comes to push the final hour out.
 */
#include "obsimport/hours/hour_selection.h"

#include <cstring>
#include <type_traits>

#include "recio/simd.h"

namespace obsimport {

namespace {

// A report's bytes copied sixteen at a time: the compiler's own copy of the
// struct (or of a memcpy of its size) is a string move, slow to start for
// so few bytes.
void keep(PreparedReport& to, const PreparedReport& from) {
  // Copying raw bytes is valid only for a trivially copyable type, and a size divisible by 8 means
  // that the loop leaves either nothing or exactly 8 bytes for the shorter move after it.
  static_assert(std::is_trivially_copyable_v<PreparedReport> && sizeof(PreparedReport) % 8 == 0);
#if WEATHEROBS_SSE2
  const char* source = reinterpret_cast<const char*>(&from);
  char* target = reinterpret_cast<char*>(&to);
  std::size_t at = 0;
  for (; at + 16 <= sizeof from; at += 16)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + at),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + at)));
  if (at < sizeof from)
    _mm_storel_epi64(reinterpret_cast<__m128i*>(target + at),
                     _mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + at)));
#else
  std::memcpy(static_cast<void*>(&to), &from, sizeof from);
#endif
}

std::int64_t distance(std::int64_t a, std::int64_t b) {
  return a < b ? b - a : a - b;
}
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
      // With 11:52 pending for 12:00, a report at 12:05 replaces it (300 seconds against 480),
      // while one at 12:08 ties and loses to the earlier time.
      if (d < bestD || (d == bestD && report.time < best.time)) {
        keep(pending.report, report);
        return Offer::Taken;
      }
      return Offer::NotNearest;
    }
    finished = &pending;
    // Writing moves to the other slot, so the finished hour is not overwritten by the report that
    // ended it.
    pending_ ^= 1;
  }
  any_ = true;
  hours_[pending_].start = hour;
  keep(hours_[pending_].report, report);
  return Offer::Taken;
}

const Hour* HourSelector::finish() {
  if (!any_) return nullptr;
  any_ = false;
  return &hours_[pending_];
}

}  // namespace obsimport
