// The one-pass full-format reader against the general one: each
// conversion against its rule for every value its field can hold, and
// whole lines, made at random from the pieces that matter (fixed fields of
// every kind, quality codes, wind types, additional sections with the
// cover groups in any order, cut short, repeated or after an end marker),
// must give the same report whenever the one-pass reader takes the line;
// so must every wind code at the edges of the rules. A line of the usual
// shape must never be declined.
#include "obsimport/readers/isd/fast_isd_line.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "obsimport/readers/isd/isd_integers.h"
#include "obsimport/readers/isd/isd_line.h"
#include "obsimport/report/decimal.h"
#include "obsimport/report/rules.h"

namespace obsimport {
namespace {

int orNone(const std::optional<int>& v) {
  return v ? *v : isd_integers::NONE;
}

TEST(FastIsdLineTest, EachConversionIsItsRuleForEveryValueOfItsField) {
  for (int tenths = 0; tenths <= 9999; ++tenths)
    ASSERT_EQ(isd_integers::knotsOfTenths(tenths),
              orNone(knotsFrom(Decimal{tenths, 1, false}, SpeedUnit::MetresPerSecond)))
        << tenths;
  for (int degrees = 0; degrees <= 999; ++degrees)
    ASSERT_EQ(isd_integers::directionCodeOf(degrees),
              orNone(directionCode(Decimal::whole(degrees))))
        << degrees;
  for (int metres = 0; metres <= 99999; ++metres) {
    const Ceiling c = ceilingFrom(Decimal::whole(metres), LengthUnit::Metres);
    ASSERT_EQ(isd_integers::hundredsOfFeetOf(metres),
              c.kind == Ceiling::Height ? c.hundredsOfFeet : isd_integers::NONE)
        << metres;
  }
  for (int tenths = -9999; tenths <= 9999; ++tenths)
    ASSERT_EQ(isd_integers::fahrenheitOfTenths(tenths),
              orNone(fahrenheitFrom(Decimal{tenths, 1, false}, TemperatureUnit::Celsius)))
        << tenths;
}

class Lines {
 public:
  explicit Lines(unsigned seed) : rng_(seed) {}

  // A line of the usual shape: every fixed field digits where digits
  // belong, a valid date and time.
  std::string usual() {
    std::string s = "0108" + digits(6) + digits(5) + date() + "4+40167-105167" +
                    pick({"FM-15", "FM-16", "SOD  ", "SOM  ", "FM-12", "SY-MT", " SOD ", "SAO  "}) +
                    "+1541KXYZ V020" + pick({digits(3), "999", "360", "000", "361"}) + quality() +
                    pick({"N", "C", "V", "9"}) + pick({digits(4), "9999", "0000", "0003", "9998"}) +
                    quality() + pick({digits(5), "99999", "22000", "00000", "30500"}) + quality() +
                    "9N016093199" + pick({"+", "-"}) +
                    pick({digits(4), "9999", "0000", "0277", "0278"}) + quality() + "-00331102051";
    if (chance(85)) s += "ADD" + section();
    return s;
  }

  // A usual line with a few bytes changed, or cut short.
  std::string changed() {
    std::string s = usual();
    const int changes = 1 + int(rng_() % 3);
    static const std::string kBytes("0123456789+- 9CVNGADFREMQ1234567\t\0\xff", 35);
    for (int i = 0; i < changes; ++i) s[rng_() % s.size()] = kBytes[rng_() % kBytes.size()];
    if (chance(10)) s.resize(rng_() % (s.size() + 1));
    return s;
  }

 private:
  bool chance(int percent) { return int(rng_() % 100) < percent; }
  std::string pick(std::initializer_list<std::string> options) {
    return *(options.begin() + rng_() % options.size());
  }
  std::string digits(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += char('0' + rng_() % 10);
    return s;
  }
  std::string two(int v) { return std::string{char('0' + v / 10), char('0' + v % 10)}; }
  std::string date() {
    const int month = 1 + int(rng_() % 12);
    return pick({"2020", "1999", "2100", "2019"}) + two(month) + two(1 + int(rng_() % 28)) +
           two(int(rng_() % 24)) + two(int(rng_() % 60));
  }
  std::string quality() { return pick({"1", "1", "5", "2", "3", "6", "7", "9", "0", "A"}); }
  std::string cover() { return pick({"0" + digits(1), "10", "99", digits(2)}); }
  std::string section() {
    std::string s;
    const int groups = int(rng_() % 6);
    for (int i = 0; i < groups; ++i) {
      switch (rng_() % 8) {
        case 0:
          s += "GF1" + cover() + cover() + quality() + "99999999999999999";
          break;
        case 1:
          s += "GA" + std::to_string(1 + rng_() % 7) + cover() + quality() + "+00900199";
          break;
        case 2:
          s +=
              "GD" + std::to_string(1 + rng_() % 7) + digits(1) + digits(2) + quality() + "+009001";
          break;
        case 3:
          s += "MA1101301099001";
          break;
        case 4:
          s += pick({"REM", "EQD", "QNN"}) + "MET069METAR ";
          break;
        case 5:
          s += pick({"G", "GA", "GF", "GD1", "RE", "EQ", "QN"});
          break;
        case 6:
          s += "AA101000095";
          break;
        default:
          s += "GA1" + cover();
          break;  // cut short when last
      }
    }
    return s;
  }

  std::mt19937 rng_;
};

void expectSameReport(const std::string& line, bool mustTake) {
  Report fast, general, wind;
  const bool taken = readIsdLineFast(line, fast);
  EXPECT_EQ(readIsdLineFastWind(line, wind), taken) << line;
  if (mustTake) {
    EXPECT_TRUE(taken) << "declined: " << line;
  }
  if (!taken) return;
  const LineResult r = readIsdLine(line, general);
  ASSERT_EQ(r.kind, LineKind::Report) << r.reason << ": " << line;
  EXPECT_EQ(fast.time, general.time) << line;
  EXPECT_EQ(fast.station, general.station) << line;
  EXPECT_EQ(fast.typeNotUsed, general.typeNotUsed) << line;
  EXPECT_EQ(fast.fields, general.fields) << line;
  // Without the additional data section: the same report but for the covers.
  EXPECT_EQ(wind.time, general.time) << line;
  EXPECT_EQ(wind.station, general.station) << line;
  EXPECT_EQ(wind.typeNotUsed, general.typeNotUsed) << line;
  HourFields withoutCovers = general.fields;
  withoutCovers.totalCover.reset();
  withoutCovers.opaqueCover.reset();
  EXPECT_EQ(wind.fields, withoutCovers) << line;
}

TEST(FastIsdLineTest, UsualLinesAreTakenAndReadAsTheGeneralReaderReadsThem) {
  Lines lines(1);
  for (int i = 0; i < 200000 && !HasFailure(); ++i) expectSameReport(lines.usual(), true);
}

TEST(FastIsdLineTest, EveryWindCodeIsReadAsTheGeneralReaderReadsIt) {
  // Each wind type with directions and speeds at the edges of the rules
  // (calm, variable, 999, beyond 360, beyond 999 knots) and each kind of
  // quality code.
  const std::string line = Lines(3).usual();
  for (const char* type : {"N", "C", "V", "9", "A"})
    for (const char* direction :
         {"000", "004", "005", "090", "355", "360", "361", "500", "998", "999"})
      for (const char* speed : {"0000", "0002", "0003", "0031", "5139", "5142", "9998", "9999"})
        for (const char* q : {"11", "21", "12", "91", "36"}) {
          std::string l = line;
          l.replace(60, 10, std::string(direction) + q[0] + type + speed + q[1]);
          expectSameReport(l, true);
        }
}

TEST(FastIsdLineTest, ChangedLinesAreReadTheSameOrDeclined) {
  Lines lines(2);
  for (int i = 0; i < 300000 && !HasFailure(); ++i) expectSameReport(lines.changed(), false);
}

// The one-pass reader keeps the start of the day of its last line: lines
// of one day, of the days around it, of a day met again and of a leap day
// must be timed as the general reader times them, whatever the day before;
// and the station is the WBAN number unless it is 99999 or not digits.
TEST(FastIsdLineTest, DaysInTurnAndStationIdsAreReadAsTheGeneralReaderReadsThem) {
  const std::string line = Lines(4).usual();
  const char* const days[] = {"20200228", "20200228", "20200229", "20200301", "20200228",
                              "19991231", "20000101", "20000101", "21000228", "21000301",
                              "20200229", "00010101", "99991231", "20200229"};
  for (const char* day : days)
    for (const char* clock : {"0000", "2359", "1230", "0000"}) {
      std::string l = line;
      l.replace(15, 12, std::string(day) + clock);
      expectSameReport(l, true);
    }
  for (const char* ids : {"72503014732", "72503099999", "99999999999", "7250309999A", "A2503099999",
                          "72503 99999", "7250X999999", "00000000000", "72503199998"}) {
    std::string l = line;
    l.replace(4, 11, ids);
    expectSameReport(l, false);
  }
}

}  // namespace
}  // namespace obsimport
