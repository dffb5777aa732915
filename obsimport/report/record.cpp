#include "obsimport/report/record.h"

#include <cstring>

#include "obsimport/report/civil_time.h"

namespace obsimport {

namespace {

// "00" to "99", two characters each.
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The last W digits of a value that is not negative.
template <int W>
[[gnu::always_inline]] inline void digits(char* out, int value) {
  unsigned v = unsigned(value);
  int i = W;
  for (; i >= 2; i -= 2) {
    std::memcpy(out + i - 2, kPairs + 2 * (v % 100), 2);
    v /= 100;
  }
  if (i == 1) out[0] = char('0' + v % 10);
}

template <int W>
[[gnu::always_inline]] inline void optionalDigits(char* out, const std::optional<int>& value) {
  if (value)
    digits<W>(out, *value);
  else
    std::memset(out, ' ', std::size_t(W));
}

// The writer's columns, from the record layer's layout.
using recio::CompressedField;
template <CompressedField F>
inline constexpr std::size_t kAt = recio::compressedColumn(F).offset;
template <CompressedField F>
inline constexpr int kWidth = recio::compressedColumn(F).width;

// The tie of the writing below to the layout: each field's column holds the
// largest value the writer puts there (the ranges of the station option and
// of HourFields) whole, and the temperature is three columns, a sign and two
// digits down to -99, or up to three digits. The record is its fields one
// after the other (the layout holds to that), so filling each of them leaves
// no column of `out` as it was.
constexpr int digitCount(int value) {
  return value < 10 ? 1 : 1 + digitCount(value / 10);
}
constexpr bool holdsWhole(CompressedField field, int largest) {
  return recio::compressedColumn(field).width >= digitCount(largest);
}
static_assert(holdsWhole(CompressedField::Station, 99999) &&
              holdsWhole(CompressedField::Year, 99) && holdsWhole(CompressedField::Month, 12) &&
              holdsWhole(CompressedField::Day, 31) && holdsWhole(CompressedField::Hour, 23) &&
              holdsWhole(CompressedField::Ceiling, 999) &&
              holdsWhole(CompressedField::WindDirection, 36) &&
              holdsWhole(CompressedField::WindSpeed, 999) &&
              holdsWhole(CompressedField::TotalCover, 10) &&
              holdsWhole(CompressedField::OpaqueCover, 10));
static_assert(kWidth<CompressedField::Temperature> == 3);

template <CompressedField F>
[[gnu::always_inline]] inline void putDigits(char* out, int value) {
  digits<kWidth<F>>(out + kAt<F>, value);
}

template <CompressedField F>
[[gnu::always_inline]] inline void putOptional(char* out, const std::optional<int>& value) {
  optionalDigits<kWidth<F>>(out + kAt<F>, value);
}

}  // namespace

void formatRecord(int station, std::int64_t hourStart, const HourFields& f,
                  char out[RECORD_LENGTH + 2]) {
  formatRecord(station, civilOf(hourStart), f, out);
}

void formatRecord(int station, const CivilTime& t, const HourFields& f,
                  char out[RECORD_LENGTH + 2]) {
  putDigits<CompressedField::Station>(out, station);
  putDigits<CompressedField::Year>(out, t.year % 100);
  putDigits<CompressedField::Month>(out, t.month);
  putDigits<CompressedField::Day>(out, t.day);
  putDigits<CompressedField::Hour>(out, t.hour);
  char* ceiling = out + kAt<CompressedField::Ceiling>;
  switch (f.ceiling.kind) {
    case Ceiling::Missing:
      std::memset(ceiling, ' ', recio::kNoCeiling.size());
      break;
    case Ceiling::Unlimited:
      // character by character: the compiler stores the constants themselves
      for (std::size_t i = 0; i < recio::kNoCeiling.size(); ++i) ceiling[i] = recio::kNoCeiling[i];
      break;
    case Ceiling::Height:
      putDigits<CompressedField::Ceiling>(out, f.ceiling.hundredsOfFeet);
      break;
  }
  putOptional<CompressedField::WindDirection>(out, f.windDirection);
  putOptional<CompressedField::WindSpeed>(out, f.windSpeed);
  char* temperature = out + kAt<CompressedField::Temperature>;
  std::memset(temperature, ' ', 3);
  if (f.temperature && *f.temperature < 0) {
    temperature[0] = '-';
    digits<2>(temperature + 1, -*f.temperature);
  } else if (f.temperature) {
    // right-aligned, no leading zeros
    int v = *f.temperature, i = 2;
    do {
      temperature[i--] = char('0' + v % 10);
      v /= 10;
    } while (v > 0);
  }
  putOptional<CompressedField::TotalCover>(out, f.totalCover);
  putOptional<CompressedField::OpaqueCover>(out, f.opaqueCover);
  out[RECORD_LENGTH] = '\r';
  out[RECORD_LENGTH + 1] = '\n';
}

}  // namespace obsimport
