// The choice of one report per hour, in one pass with one pending hour:
// a report at time t belongs to the hour nearest to t (half past goes to
// the next hour); per hour the report nearest to it is kept, at equal
// distance the earlier, at the same time the first offered.
#pragma once

#include <cstdint>

#include "obsimport/report/prepared_report.h"

namespace obsimport {

struct Hour {
  std::int64_t start = 0;  // seconds of the hour
  PreparedReport report;   // the report chosen for it
};

enum class Offer {
  Taken,        // the report is now its hour's choice
  NotNearest,   // its hour keeps a nearer (or earlier) report
  OutsideYear,  // its hour is not in the year asked for
  OutOfOrder,   // its hour is earlier than the latest hour begun
};

class HourSelector {
 public:
  // Offers a report of kind Report or OutsideYear. When it begins a new
  // hour, the pending hour is finished and `finished` points to it until
  // the next offer; otherwise `finished` is null.
  Offer offer(const PreparedReport& report, const Hour*& finished);
  // The pending hour, at the end of the input (null when there is none).
  const Hour* finish();

 private:
  // The pending hour and the one finished before it, in turn: a report is
  // copied once, when it becomes its hour's choice.
  Hour hours_[2];
  int pending_ = 0;
  bool any_ = false;
};

}  // namespace obsimport
