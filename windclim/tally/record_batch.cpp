/*
 * Counts hours through two caches. The tally keeps what each pair of code and speed means, filled
 * in by fill() when first met; the batch keeps pointers to the counters of the current station's
 * month, found by touch(). startDay() must precede the hours of a day, and the destructor reports
 * the extremes.
 */
#include "windclim/tally/record_batch.h"

namespace windclim {
namespace {

// The ordinal is read as decimal digits, year, month, day and hour: 1988022924 is hour 24 of 29
// February 1988.
HourTime timeOf(std::int64_t ordinal) {
  return HourTime{std::int32_t(ordinal / 1000000), std::int32_t(ordinal / 10000 % 100),
                  std::int32_t(ordinal / 100 % 100), std::int32_t(ordinal % 100)};
}

}  // namespace

RecordBatch::RecordBatch(Tally& tally, CellWind wind) : tally_(tally), wind_(wind) {
  // The kept cells hold for one reader's rule, so a different rule clears them all.
  if (tally_.recordCellWind_ != wind_) {
    tally_.recordCells_.assign(kCodes * kCodes, Cell{});
    tally_.recordCellWind_ = wind_;
  }
}

RecordBatch::~RecordBatch() {
  // The bounds start crossed and maxKnots_ at -1, so a batch that counted nothing reports nothing.
  if (firstOrdinal_ <= lastOrdinal_) {
    tally_.noteFirstAndLast(timeOf(firstOrdinal_), firstOrdinal_);
    tally_.noteFirstAndLast(timeOf(lastOrdinal_), lastOrdinal_);
  }
  if (maxKnots_ >= 0) {
    Tally::WindCount count;
    count.speed = Speed{maxKnots_, 1, SpeedUnit::Knots};
    tally_.noteCount(count);
  }
}

void RecordBatch::fill(Cell& c, std::size_t cell) {
  WindHour hour;
  // Undoes cellOf(): cell 2715 is code 27, speed 15.
  wind_(std::int32_t(cell / kCodes), std::int32_t(cell % kCodes), hour);
  const std::size_t counters = tally_.counterCount();
  const Tally::WindCount count = tally_.windCountOf(hour);
  // A speed numbered anew adds counters: the month's are found again.
  if (tally_.counterCount() != counters) month_.touched = false;
  // Set before the checks, so that an early return leaves the cell declined and it is not worked
  // out again.
  c.state = Cell::Declined;
  if (!count.keepsCodes || !count.keepsTens) return;
  if (count.speed) {
    if (count.speed->unit != SpeedUnit::Knots || count.speed->per != 1 || count.speed->count < 0 ||
        count.speed->count > INT32_MAX) {
      return;
    }
    c.knots = std::int32_t(count.speed->count);
  }
  c.counter = count.counter;
  c.state = Cell::Counted;
}

void RecordBatch::startDay(std::int32_t station, const HourTime& date) {
  dayOrdinal_ = HourTime{date.year, date.month, date.day, 0}.ordinal();
  if (month_.known && station == month_.station && date.year == month_.year &&
      date.month == month_.month) {
    return;
  }
  const TableSelection& selection = tally_.selection_;
  month_ = Month{};
  month_.known = true;
  month_.station = station;
  month_.year = date.year;
  month_.month = date.month;
  month_.date = date;
  month_.climateYear = selection.hours.climateYear(date);
  // `selected` is still 0 here, so add() accepts the other station's hours without counting them.
  if (selection.station && station != *selection.station) return;
  month_.selected = selection.hours.hoursOfMonth(month_.date);
}

// The first hour counted of the month: its year and station noted, and
// the counters of its hours found (making a year's panel when it is new).
void RecordBatch::touch() {
  month_.touched = true;
  tally_.noteYear(month_.climateYear);
  tally_.noteStation(month_.station);
  for (std::int32_t h = 0; h <= Selection::kLastHour; ++h) {
    if (!((month_.selected >> h) & 1u)) continue;
    month_.date.hour = h;
    Tally::Accumulator& a = tally_.accumulatorOf(month_.date, month_.climateYear);
    // Growing may move the counters, so the pointer is taken afterwards.
    Tally::grow(a, tally_.counterCount());
    month_.counts[std::size_t(h)] = a.counts.data();
  }
}

}  // namespace windclim
