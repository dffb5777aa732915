// The rules by which a compressed record becomes a card and a completeness
// report, each stated once: the expansion's general path (expansion.cpp)
// and its table lookups (plain_record.cpp) both use them, and so do the
// general and the fast report of the completeness edit. The encoders work
// on the characters of the record's text fields.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "recio/card.h"
#include "recio/compressed_layout.h"
#include "sfobex/compressed_record.h"

namespace sfobex {

// Columns 41-42 from the wind speed; `value` is the field read as an
// integer of width 3, looked at only when the field is present. Blank when
// missing; the last two characters up to 99 knots; for 100 to 199 the tens
// digit overpunched, then the units digit; for 200 or more a blank, then
// the units digit.
constexpr std::array<char, 2> encodeWindSpeed(const std::array<char, 3>& windSpeed,
                                              std::int32_t value) {
  if (isMissing(windSpeed)) return {' ', ' '};
  if (value <= 99) return {windSpeed[1], windSpeed[2]};
  // The hundred rides as a zone punch on the tens digit; 200 and more have
  // no encoding and keep only the units digit.
  const char tens = value <= 199 ? recio::OVERPUNCH_DIGITS[std::size_t(value / 10 % 10)] : ' ';
  return {tens, windSpeed[2]};
}

// Columns 47-49: blank when missing; otherwise the three characters, the
// first replaced by "-" when the value (as for the speed) is negative.
constexpr std::array<char, 3> encodeTemperature(const std::array<char, 3>& temperature,
                                                std::int32_t value) {
  if (isMissing(temperature)) return {' ', ' ', ' '};
  std::array<char, 3> out = temperature;
  if (value < 0) out[0] = '-';
  return out;
}

// One cover column from two characters: "10" is "-" (ten tenths); any other
// pair gives its second character.
constexpr char encodeCover(const std::array<char, 2>& pair) {
  if (pair[0] == '1' && pair[1] == '0') return '-';
  return pair[1];
}

// Column 56: blank when the total cover is missing, else its encoding.
constexpr char encodeTotalCover(const std::array<char, 2>& totalCover) {
  return isMissing(totalCover) ? ' ' : encodeCover(totalCover);
}

// Where column 79 comes from: the opaque cover when present; else the
// total cover when present; else the ceiling.
enum class OpaqueSource { OpaqueCover, TotalCover, Ceiling };
constexpr OpaqueSource opaqueSourceOf(bool opaqueMissing, bool totalMissing) {
  return !opaqueMissing  ? OpaqueSource::OpaqueCover
         : !totalMissing ? OpaqueSource::TotalCover
                         : OpaqueSource::Ceiling;
}

// Column 79 from the ceiling: blank when it is missing, "0" for "---" (no
// ceiling), "7" below "070" and "0" from "070" up, by character code.
constexpr char opaqueCoverFromCeiling(const std::array<char, 3>& ceiling) {
  if (isMissing(ceiling)) return ' ';
  // "---" sorts below "070" and must be caught first: no ceiling is clear.
  if (ceiling == recio::kNoCeiling) return '0';
  // Lexicographic by character code: blank before "-" before the digits.
  constexpr std::array<char, 3> kLowCeilingBound{'0', '7', '0'};
  for (std::size_t i = 0; i < ceiling.size(); ++i) {
    const auto x = static_cast<unsigned char>(ceiling[i]);
    const auto y = static_cast<unsigned char>(kLowCeilingBound[i]);
    if (x != y) return x < y ? '7' : '0';
  }
  return '0';
}

// Column 79 by that precedence.
constexpr char deriveOpaqueCover(const CompressedRecord& record) {
  switch (opaqueSourceOf(isMissing(record.opaqueCover), isMissing(record.totalCover))) {
    case OpaqueSource::OpaqueCover:
      return encodeCover(record.opaqueCover);
    case OpaqueSource::TotalCover:
      return encodeCover(record.totalCover);
    case OpaqueSource::Ceiling:
      break;
  }
  return opaqueCoverFromCeiling(record.ceiling);
}

// Whether the expansion fills a missing opaque cover: from the total cover,
// or else from the ceiling, which gives a digit whenever it is present.
// (The ceiling is tested first: it is present in most records.)
constexpr bool opaqueCoverFilled(bool totalMissing, bool ceilingMissing) {
  return !ceilingMissing || opaqueSourceOf(true, totalMissing) == OpaqueSource::TotalCover;
}

// The fields the completeness edit reports when missing, in the order of
// its report lines.
inline constexpr std::array<recio::CompressedField, 5> kReportedFields{
    recio::CompressedField::Ceiling, recio::CompressedField::WindDirection,
    recio::CompressedField::WindSpeed, recio::CompressedField::Temperature,
    recio::CompressedField::OpaqueCover};

// Which fields of one record are missing.
class MissingFields {
 public:
  constexpr void set(recio::CompressedField field, bool missing) {
    missing_[std::size_t(field)] = missing;
  }
  constexpr bool operator[](recio::CompressedField field) const {
    return missing_[std::size_t(field)];
  }

 private:
  std::array<bool, recio::kCompressedFieldCount> missing_{};
};

}  // namespace sfobex
