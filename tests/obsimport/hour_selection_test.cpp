// The hour window: its edges, the nearest report, ties, the year and the
// order of hours.
#include "obsimport/hours/hour_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "obsimport/report/civil_time.h"

namespace obsimport {
namespace {

std::int64_t at(int day, int hour, int minute, int second = 0) {
  return secondsOf(CivilTime{2020, 12, day, hour, minute, second});
}

// A report made ready as a run would (with the year asked for, if any);
// its station, the tag, tells the reports apart.
PreparedReport report(std::int64_t time, int tag, std::optional<int> year = std::nullopt) {
  Report r;
  r.setTime(civilOf(time));
  r.station = tag;
  PreparedReport p;
  prepareReport({LineKind::Report, ""}, r, Preparation{std::nullopt, year}, p);
  return p;
}

int tagOf(const PreparedReport& p) {
  return std::stoi(std::string(p.record, 5));
}

struct Chosen {
  std::int64_t hour;
  int tag;
  bool operator==(const Chosen&) const = default;
};

// Offers the reports in order; returns the hours chosen and the offers.
std::vector<Chosen> select(const std::vector<PreparedReport>& reports,
                           std::vector<Offer>* offers = nullptr) {
  HourSelector selector;
  std::vector<Chosen> out;
  for (const PreparedReport& r : reports) {
    const Hour* finished = nullptr;
    const Offer o = selector.offer(r, finished);
    if (offers) offers->push_back(o);
    if (finished) out.push_back({finished->start, tagOf(finished->report)});
  }
  if (const Hour* last = selector.finish()) out.push_back({last->start, tagOf(last->report)});
  return out;
}

TEST(HourSelectionTest, WindowEdges) {
  struct Case {
    std::int64_t time;
    std::int64_t hour;
  } cases[] = {
      {at(1, 10, 0), at(1, 10, 0)},    {at(1, 10, 29, 59), at(1, 10, 0)},
      {at(1, 10, 30), at(1, 11, 0)},   {at(1, 9, 30), at(1, 10, 0)},
      {at(1, 9, 29, 59), at(1, 9, 0)}, {at(31, 23, 30), secondsOf(CivilTime{2021, 1, 1, 0, 0, 0})},
  };
  for (const Case& c : cases) EXPECT_EQ(nearestHour(c.time), c.hour);
  EXPECT_EQ(civilOf(at(29, 13, 0)).day, 29);
  const CivilTime leap = civilOf(secondsOf(CivilTime{2000, 2, 29, 23, 59, 59}));
  EXPECT_EQ(
      (std::vector<int>{leap.year, leap.month, leap.day, leap.hour, leap.minute, leap.second}),
      (std::vector<int>{2000, 2, 29, 23, 59, 59}));
}

// Every day of years 0 to 9999 is one day after the one before it, and
// turns back into its own date.
TEST(HourSelectionTest, EveryDateIsCountedInTurn) {
  EXPECT_EQ(secondsOf(CivilTime{0, 3, 1, 0, 0, 0}), 0);
  EXPECT_EQ(secondsOf(CivilTime{1970, 1, 1, 0, 0, 0}), std::int64_t(719468) * 86400);
  std::int64_t previous = secondsOf(CivilTime{0, 1, 1, 0, 0, 0}) - 86400;
  for (int year = 0; year <= 9999; ++year)
    for (int month = 1; month <= 12; ++month)
      for (int day = 1; day <= daysInMonth(year, month); ++day) {
        const std::int64_t s = secondsOf(CivilTime{year, month, day, 0, 0, 0});
        ASSERT_EQ(s, previous + 86400) << year << "-" << month << "-" << day;
        const CivilTime back = civilOf(s);
        ASSERT_TRUE(back.year == year && back.month == month && back.day == day)
            << year << "-" << month << "-" << day;
        previous = s;
      }
}

// A report made ready is dated by its hour: the next one from half past,
// across the ends of days, months, leap days and years.
TEST(HourSelectionTest, ARecordIsDatedByTheHourItBelongsTo) {
  const CivilTime days[] = {{2020, 12, 31}, {2020, 2, 28}, {2020, 2, 29},
                            {2019, 2, 28},  {2021, 6, 30}, {1999, 12, 31}};
  for (CivilTime day : days)
    for (int hour : {0, 12, 22, 23})
      for (int minute : {0, 29, 30, 53, 59})
        for (int second : {0, 59}) {
          day.hour = hour, day.minute = minute, day.second = second;
          const PreparedReport p = report(secondsOf(day), 1);
          char expected[RECORD_LENGTH + 2];
          formatRecord(1, civilOf(nearestHour(secondsOf(day))), HourFields{}, expected);
          EXPECT_EQ(std::string(p.record, 13), std::string(expected, 13))
              << day.year << "-" << day.month << "-" << day.day << " " << hour << ":" << minute
              << ":" << second;
        }
}

TEST(HourSelectionTest, NearestThenEarlierThenFirst) {
  std::vector<Offer> offers;
  const std::vector<Chosen> got = select(
      {
          report(at(1, 9, 35), 1),   // hour 10, 25 minutes before
          report(at(1, 9, 55), 2),   // 5 before: nearer
          report(at(1, 10, 5), 3),   // 5 after: as near, later
          report(at(1, 9, 55), 4),   // same time as 2: the first read stays
          report(at(1, 10, 30), 5),  // half past: the next hour
          report(at(1, 11, 20), 6),  // hour 11, 20 after
          report(at(1, 10, 40), 7),  // hour 11, 20 before: as near and earlier
          report(at(1, 13, 0), 8),   // hour 12 has no report
      },
      &offers);
  EXPECT_EQ(got, (std::vector<Chosen>{{at(1, 10, 0), 2}, {at(1, 11, 0), 7}, {at(1, 13, 0), 8}}));
  EXPECT_EQ(offers,
            (std::vector<Offer>{Offer::Taken, Offer::Taken, Offer::NotNearest, Offer::NotNearest,
                                Offer::Taken, Offer::Taken, Offer::Taken, Offer::Taken}));
}

TEST(HourSelectionTest, OutOfOrderAndTheYear) {
  std::vector<Offer> offers;
  const std::vector<Chosen> got = select(
      {
          report(secondsOf(CivilTime{2019, 12, 31, 23, 20, 0}), 1, 2020),  // 2019
          report(secondsOf(CivilTime{2019, 12, 31, 23, 45, 0}), 2, 2020),  // rounds into 2020
          report(at(1, 5, 0), 3, 2020), report(at(1, 4, 50), 4, 2020),     // the same hour as 3
          report(at(1, 3, 0), 5, 2020),                                    // before the hour begun
          report(at(31, 23, 40), 6, 2020),                                 // rounds into 2021
      },
      &offers);
  EXPECT_EQ(
      got, (std::vector<Chosen>{{secondsOf(CivilTime{2020, 1, 1, 0, 0, 0}), 2}, {at(1, 5, 0), 3}}));
  EXPECT_EQ(offers, (std::vector<Offer>{Offer::OutsideYear, Offer::Taken, Offer::Taken,
                                        Offer::NotNearest, Offer::OutOfOrder, Offer::OutsideYear}));
}

}  // namespace
}  // namespace obsimport
