/*
 * Counts wind hours one by one into the accumulators of a table's panels and builds the table from
 * them at the end. For each hour, add applies the selection, notes the range of years, hours and
 * stations, and raises one counter. Directions stay in whole degrees until finish, because the
 * rule that shares them among sectors depends on all the directions counted. When a sample is
 * kept, winds are counted by speed instead of by class, and classified folds them into classes
 * before the sectors are filled. finish changes nothing in the tally.
 */
#include "windclim/tally/tally.h"

#include <algorithm>

namespace windclim {
namespace {

bool withinLimits(const Speed& s) {
  return s.count >= 0 && s.count <= kMaxSpeedCount && s.per >= 1 && s.per <= kMaxSpeedPer;
}

// compareSpeeds(a, b) > 0, at once for two speeds of one unit within the
// limits of a speed: both products then fit 64 bits.
bool faster(const Speed& a, const Speed& b) {
  // count times per is at most 10^12 * 10^6 = 10^18 for speeds within the limits, which fits a
  // signed 64-bit integer. Speeds outside them go to the 128-bit comparison.
  static_assert(kMaxSpeedCount <= INT64_MAX / kMaxSpeedPer);
  if (a.unit == b.unit) {
    if (a.per == b.per) return a.count > b.count;
    if (withinLimits(a) && withinLimits(b)) return a.count * b.per > b.count * a.per;
  }
  return compareSpeeds(a, b) > 0;
}

}  // namespace

Tally::Tally(const TableShape& shape, const TableSelection& selection, bool keepSample)
    : shape_(shape),
      selection_(selection),
      layout_(shape.sectors, shape.split),
      classes_(shape.classes.count()),
      keepSample_(keepSample) {
  // Winters are counted in the year of their January, so season panels move December to the
  // following year. finish clears the flag again in the table's copy of the selection.
  if (shape_.by == PanelBy::Season) selection_.hours.decemberInNextYear = true;
  if (shape_.by != PanelBy::Year) {
    fixed_.assign(static_cast<std::size_t>(fixedSlotCount(shape_.by)), newAccumulator());
  }
  const struct {
    SpeedUnit unit;
    std::int64_t per, counts;
  } scales[] = {{SpeedUnit::Knots, 1, 256},
                {SpeedUnit::MetresPerSecond, 1, 100},
                {SpeedUnit::MetresPerSecond, 10, 1000}};
  // Classes and calm tests are worked out beforehand for 0 to 255 whole knots, 0 to 99 whole m/s
  // and 0 to 99.9 m/s in tenths. A speed's count is its index in these tables, so they must be
  // filled in order from 0. With at most kMaxClassLimits limits a class number is 100 or less and
  // fits a byte.
  for (const auto& scale : scales) {
    CachedSpeeds& c = cached_.emplace_back(CachedSpeeds{scale.unit, scale.per, {}, {}});
    for (std::int64_t count = 0; count < scale.counts; ++count) {
      const Speed speed{count, scale.per, scale.unit};
      c.classOf.push_back(static_cast<std::uint8_t>(shape_.classes.classOf(speed)));
      c.belowCalm.push_back(selection_.calmBelow &&
                            compareSpeeds(speed, *selection_.calmBelow) < 0);
    }
  }
}

std::size_t Tally::classOf(const Speed& speed, const CachedSpeeds* cached) const {
  // The count is used as an index without a check, so the caller must pass a cache that matches
  // the speed's unit and per and is long enough for its count.
  if (cached) return cached->classOf[std::size_t(speed.count)];
  return shape_.classes.classOf(speed);
}

bool Tally::belowCalm(const Speed& speed, const CachedSpeeds* cached) const {
  if (cached) return cached->belowCalm[std::size_t(speed.count)] != 0;
  return selection_.calmBelow && compareSpeeds(speed, *selection_.calmBelow) < 0;
}

Tally::Accumulator Tally::newAccumulator() const {
  Accumulator a;
  a.counts.assign(counterCount(), 0);
  return a;
}

// Numbers the distinct speeds of the sample in the order they are first met; the number is the
// index in sampleSpeeds_ and also places the speed's block of counters. A number must therefore
// never change once given.
std::size_t Tally::speedNumber(const Speed& given) {
  // One value, one spelling: 2.50 m/s is 2.5 m/s.
  Speed speed = given;
  // 20/10 m/s becomes 2/1 and so is looked up in the map, not in the table of tenths; 25/10 stays
  // as it is. A count of 0 is reduced until per is 1.
  while (speed.per > 1 && speed.count % 10 == 0) {
    speed.count /= 10;
    speed.per /= 10;
  }
  std::vector<std::int32_t>* direct = nullptr;
  if (speed.unit == SpeedUnit::Knots && speed.per == 1) direct = &knotNumbers_;
  if (speed.unit == SpeedUnit::MetresPerSecond && speed.per == 10) direct = &tenthNumbers_;
  constexpr std::int64_t kDirect = 4096;
  if (direct && speed.count >= 0 && speed.count < kDirect) {
    // The table is made when first needed, with -1 for a speed not yet numbered.
    if (direct->empty()) direct->assign(kDirect, -1);
    std::int32_t& number = (*direct)[std::size_t(speed.count)];
    if (number < 0) {
      number = std::int32_t(sampleSpeeds_.size());
      sampleSpeeds_.push_back(speed);
    }
    return std::size_t(number);
  }
  const auto [at, added] = otherNumbers_.try_emplace(
      std::tuple{int(speed.unit), speed.per, speed.count}, sampleSpeeds_.size());
  if (added) sampleSpeeds_.push_back(speed);
  return at->second;
}

// The accumulator an hour counts in. Year panels lie in years_ without gaps from firstYear_ on,
// and the vector grows at either end, so hours may come in any order: if it starts at 2015, an
// hour of 2012 puts three empty years in front.
Tally::Accumulator& Tally::accumulatorOf(const HourTime& time, std::int32_t year) {
  if (shape_.by != PanelBy::Year) {
    return fixed_[static_cast<std::size_t>(slotOf(shape_.by, time, year))];
  }
  if (years_.empty()) firstYear_ = year;
  if (year < firstYear_) {
    years_.insert(years_.begin(), static_cast<std::size_t>(firstYear_ - year), newAccumulator());
    firstYear_ = year;
  }
  const std::size_t slot = static_cast<std::size_t>(year - firstYear_);
  if (slot >= years_.size()) years_.resize(slot + 1, newAccumulator());
  return years_[slot];
}

void Tally::noteYear(std::int32_t year) {
  if (!lowYear_ || year < *lowYear_) lowYear_ = year;
  if (!highYear_ || year > *highYear_) highYear_ = year;
}

// Compares ordinals instead of trusting the order of arrival; of hours with equal ordinals the one
// met first is kept.
void Tally::noteFirstAndLast(const HourTime& time, std::int64_t ordinal) {
  if (!firstHour_ || ordinal < firstOrdinal_) {
    firstHour_ = time;
    firstOrdinal_ = ordinal;
  }
  if (!lastHour_ || ordinal > lastOrdinal_) {
    lastHour_ = time;
    lastOrdinal_ = ordinal;
  }
}

void Tally::noteStation(std::int32_t station) {
  if (station == lastStation_) return;
  lastStation_ = station;
  // stations_ stays sorted and without duplicates, which this search needs.
  const auto at = std::lower_bound(stations_.begin(), stations_.end(), lastStation_);
  if (at == stations_.end() || *at != lastStation_) stations_.insert(at, lastStation_);
}

void Tally::noteCount(const WindCount& count) {
  // Once false, these flags stay false: a single wind from 185 degrees makes the whole table count
  // by degrees.
  allCodes_ = allCodes_ && count.keepsCodes;
  allTens_ = allTens_ && count.keepsTens;
  if (!count.speed) return;
  const Speed& speed = *count.speed;
  if (!maxSpeed_ || faster(speed, *maxSpeed_)) maxSpeed_ = speed;
}

// Finds the one counter an hour raises, and the facts noteCount needs. Without a sample, a
// direction's counter is degrees * classes_ + class: with 6 classes, 270 degrees in class 2 is
// counter 1622. With a sample, the counter lies in the block of the hour's speed, and its class is
// left to classified.
Tally::WindCount Tally::windCountOf(const WindHour& hour) {
  WindCount c;
  WindKind kind = hour.kind;
  const bool withSpeed = kind == WindKind::Directional || kind == WindKind::Variable;
  const CachedSpeeds* cached = withSpeed ? cachedFor(hour.speed) : nullptr;
  // This must come before the switch: a wind below the calm limit is counted as calm and loses its
  // direction and speed, so it affects neither the resolution nor the maximum speed. A speed equal
  // to the limit is not calm.
  if (withSpeed && belowCalm(hour.speed, cached)) kind = WindKind::Calm;
  switch (kind) {
    case WindKind::Directional:
    case WindKind::Variable: {
      c.speed = hour.speed;
      const std::size_t sampleBlock =
          keepSample_ ? fixedCounters() + speedNumber(hour.speed) * kSampleBlock : 0;
      if (kind == WindKind::Variable) {
        c.counter = keepSample_ ? sampleBlock + kDegreeCounters
                                : variableCounter(classOf(hour.speed, cached));
        break;
      }
      // The clamp keeps the counter index within the degrees 0 to 360.
      const std::int32_t degrees = std::clamp(hour.directionDegrees, 0, 360);
      c.keepsCodes = hour.tenDegreeResolution && degrees % 10 == 0;
      c.keepsTens = degrees % 10 == 0;
      c.counter = keepSample_
                      ? sampleBlock + std::size_t(degrees)
                      : static_cast<std::size_t>(degrees) * classes_ + classOf(hour.speed, cached);
      break;
    }
    case WindKind::Calm:
      c.counter = calmCounter();
      break;
    case WindKind::Missing:
      c.counter = missingCounter();
      break;
    case WindKind::Inconsistent:
      c.counter = inconsistentCounter();
      break;
  }
  return c;
}

void Tally::selectMonth(const HourTime& time) {
  const Selection& hours = selection_.hours;
  // Works out once which hours of this month are selected and the year they count in. The empty
  // braces drop the counter pointers of the month before, which belong to other hours.
  selectedMonth_ = SelectedMonth{
      true, time.year, time.month, hours.climateYear(time), hours.hoursOfMonth(time), {}};
}

void Tally::add(const WindHour& hour) {
  // An hour that carries no station passes this test even when a station is selected.
  if (selection_.station && hour.station && *hour.station != *selection_.station) return;
  const HourTime& time = hour.time;
  std::int32_t year = 0;
  std::int64_t** counts = nullptr;  // of the month's cache, for this hour
  // The month's bit mask covers hours 0 to 24; an hour outside that range cannot be used as a
  // shift and is tested on its own.
  if (time.hour >= 0 && time.hour <= Selection::kLastHour) {
    if (!selectedMonth_.known || time.month != selectedMonth_.month ||
        time.year != selectedMonth_.year) {
      selectMonth(time);
    }
    if (!((selectedMonth_.selected >> time.hour) & 1u)) return;
    year = selectedMonth_.climateYear;
    // The pointers are kept per hour of the month, so a panel must not depend on the day. They are
    // not used with a sample, where counts grows as new speeds appear and its data can move.
    if (!keepSample_) counts = &selectedMonth_.counts[std::size_t(time.hour)];
  } else {
    if (!selection_.hours.selects(time)) return;
    year = selection_.hours.climateYear(time);
  }
  if (year != notedYear_) {
    noteYear(year);
    notedYear_ = year;
  }
  noteFirstAndLast(hour.time, hour.time.ordinal());
  if (hour.station) noteStation(*hour.station);
  const WindCount count = windCountOf(hour);
  noteCount(count);
  if (counts && *counts) {
    ++(*counts)[count.counter];
    return;
  }
  Accumulator& a = accumulatorOf(hour.time, year);
  // This has to follow windCountOf, which may have just numbered a new speed whose block lies past
  // the old end of counts.
  grow(a, counterCount());
  ++a.counts[count.counter];
  if (counts) *counts = a.counts.data();
}

// Turns counters kept by speed into counters kept by class, the layout countsOf reads. Calm,
// missing and inconsistent hours are copied as they are, since they have no speed block.
Tally::Accumulator Tally::classified(const Accumulator& a) const {
  Accumulator c;
  c.counts.assign(a.counts.begin(),
                  a.counts.begin() + std::ptrdiff_t(std::min(a.counts.size(), fixedCounters())));
  c.counts.resize(fixedCounters(), 0);
  for (std::size_t number = 0; number < sampleSpeeds_.size(); ++number) {
    const std::size_t block = fixedCounters() + number * kSampleBlock;
    // Numbers rise with the loop, so once one block lies past the end, all later ones do too: this
    // panel has not grown since those speeds appeared.
    if (block >= a.counts.size()) break;
    const std::size_t k = classOf(sampleSpeeds_[number]);
    for (std::size_t d = 0; d < kDegreeCounters; ++d)
      c.counts[d * classes_ + k] += a.counts[block + d];
    c.counts[variableCounter(k)] += a.counts[block + kDegreeCounters];
  }
  return c;
}

WindSample Tally::sampleOf(const Accumulator& a, const std::vector<std::size_t>& bySpeed) const {
  // The winds of each degree, in the order of their speeds: the variable
  // hours first (as degrees 0), then 1 to 360, north holding degree 0 and 360.
  std::vector<std::vector<SampleWind>> byDegree(kDegreeCounters + 1);
  for (const std::size_t number : bySpeed) {
    const std::size_t block = fixedCounters() + number * kSampleBlock;
    // Here the numbers come in order of speed, not of block, so a block past the end says nothing
    // about the next one and the loop must go on.
    if (block >= a.counts.size()) continue;
    const Speed& speed = sampleSpeeds_[number];
    if (const std::int64_t n = a.counts[block + kDegreeCounters]) {
      byDegree[0].push_back(SampleWind{0, speed, n});
    }
    if (const std::int64_t n = a.counts[block] + a.counts[block + 360]) {
      byDegree[360].push_back(SampleWind{360, speed, n});
    }
    for (std::size_t d = 1; d < 360; ++d) {
      if (const std::int64_t n = a.counts[block + d]) {
        byDegree[d].push_back(SampleWind{std::int32_t(d), speed, n});
      }
    }
  }
  WindSample sample;
  for (const std::vector<SampleWind>& winds : byDegree) {
    sample.winds.insert(sample.winds.end(), winds.begin(), winds.end());
  }
  return sample;
}

PanelCounts Tally::countsOf(const Accumulator& a, DirectionResolution resolution) const {
  PanelCounts p;
  p.eighths.assign(static_cast<std::size_t>(layout_.count()) * classes_, 0);
  for (std::size_t d = 0; d < kDegreeCounters; ++d) {
    // Degree 0 is north like 360 and is counted as 360, since sharesOf takes 1 to 360.
    const std::int32_t degrees = static_cast<std::int32_t>(d == 0 ? 360 : d);
    for (std::size_t k = 0; k < classes_; ++k) {
      const std::int64_t n = a.counts[d * classes_ + k];
      if (n == 0) continue;
      for (const CodeShare& share : layout_.sharesOf(degrees, resolution)) {
        // With 16 sectors and the proportional split, 30 degrees stands for 25 to 35 and the
        // sector edge is at 33.75: three hours give 21 eighths to NNE and 3 to NE.
        p.eighths[std::size_t(share.sector) * classes_ + k] += n * share.eighths;
      }
    }
  }
  // The range ends at the calm counter, so that counter must directly follow the variable counters
  // of the last class.
  p.variableByClass.assign(a.counts.begin() + std::ptrdiff_t(variableCounter(0)),
                           a.counts.begin() + std::ptrdiff_t(calmCounter()));
  for (const std::int64_t n : p.variableByClass) p.variable += n;
  p.calm = a.counts[calmCounter()];
  p.missing = a.counts[missingCounter()];
  p.inconsistent = a.counts[inconsistentCounter()];
  return p;
}

WindTable Tally::finish() const {
  WindTable t;
  t.shape = shape_;
  t.selection = selection_;
  t.selection->hours.decemberInNextYear = false;
  t.stations = stations_;
  t.sources = sources_;
  t.firstHour = firstHour_;
  t.lastHour = lastHour_;
  t.resolution = allCodes_  ? DirectionResolution::TenDegreeCodes
                 : allTens_ ? DirectionResolution::MultiplesOfTen
                            : DirectionResolution::Degrees;
  t.maxSpeed = maxSpeed_;
  const Accumulator empty = newAccumulator();
  // This stays an empty range of years when no years are selected and no hour was counted.
  std::int32_t firstYear = 0, lastYear = -1;
  if (selection_.hours.years) {
    firstYear = selection_.hours.years->first;
    lastYear = selection_.hours.years->last;
  } else if (lowYear_) {
    firstYear = *lowYear_;
    lastYear = *highYear_;
  }
  // The numbers of the speeds in the order of the speeds, for the samples.
  std::vector<std::size_t> bySpeed(keepSample_ ? sampleSpeeds_.size() : 0);
  for (std::size_t i = 0; i < bySpeed.size(); ++i) bySpeed[i] = i;
  // Speeds equal in different units keep the order in which they were first met.
  std::stable_sort(bySpeed.begin(), bySpeed.end(), [&](std::size_t x, std::size_t y) {
    return compareSpeeds(sampleSpeeds_[x], sampleSpeeds_[y]) < 0;
  });
  for (const std::int32_t slot : shownSlots(shape_.by, selection_.hours, firstYear, lastYear)) {
    // A year without an accumulator of its own is read as all zeros.
    const Accumulator* a = &empty;
    if (shape_.by != PanelBy::Year) {
      a = &fixed_[static_cast<std::size_t>(slot)];
    } else if (!years_.empty() && slot >= firstYear_ &&
               std::size_t(slot - firstYear_) < years_.size()) {
      a = &years_[static_cast<std::size_t>(slot - firstYear_)];
    }
    PanelCounts p =
        keepSample_ ? countsOf(classified(*a), t.resolution) : countsOf(*a, t.resolution);
    p.key = keyOf(shape_.by, slot);
    t.panels.push_back(std::move(p));
    // Added in the same pass as the panel, so samples[i] belongs to panels[i].
    if (keepSample_) t.samples.push_back(sampleOf(*a, bySpeed));
  }
  return t;
}

}  // namespace windclim
