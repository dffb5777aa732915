// The compressed record: one hour of surface observations in 28 columns,
// the record a compressed file holds. obsimport writes it, sfobex reads it
// and expands it to cards, windclim counts it; all three take its columns
// from here. Like the card's formats, it is a constexpr format and links
// nothing.
#pragma once

#include <array>
#include <cstddef>

#include "recio/format.h"

namespace recio {

// Columns: 1-5 station, 6-7 year (its last two digits), 8-9 month, 10-11
// day, 12-13 hour, 14-16 ceiling (hundreds of feet, "---" for no ceiling),
// 17-18 wind direction (tens of degrees), 19-21 wind speed (knots), 22-24
// temperature (whole degrees), 25-26 total and 27-28 opaque cloud cover
// (tenths, "10" for ten). A missing field is blanks.
inline constexpr Format kCompressedRecordFormat{"(I5,4I2,A3,A2,2A3,2A2)"};

// The fields in the order of the format: the five integers, then the texts.
enum class CompressedField : std::size_t {
  Station,
  Year,
  Month,
  Day,
  Hour,
  Ceiling,
  WindDirection,
  WindSpeed,
  Temperature,
  TotalCover,
  OpaqueCover,
};
inline constexpr std::size_t kCompressedFieldCount = 11;

constexpr Format::Column compressedColumn(CompressedField field) {
  return kCompressedRecordFormat.column(static_cast<std::size_t>(field));
}

// The columns of the whole record, without its line end.
inline constexpr std::size_t kCompressedRecordLength =
    compressedColumn(CompressedField::OpaqueCover).offset +
    compressedColumn(CompressedField::OpaqueCover).width;

// The ceiling of a sky with no ceiling.
inline constexpr std::array<char, 3> kNoCeiling{'-', '-', '-'};

namespace compressed_layout_detail {
// Every field where the list above says, one after the other from column 1,
// the integers first: no column is left between two fields.
constexpr bool fieldsFollowEachOther() {
  if (kCompressedRecordFormat.columnFieldCount() != kCompressedFieldCount) return false;
  std::size_t next = 0;
  for (std::size_t i = 0; i < kCompressedFieldCount; ++i) {
    const Format::Column c = kCompressedRecordFormat.column(i);
    const ItemKind kind =
        i <= std::size_t(CompressedField::Hour) ? ItemKind::Integer : ItemKind::Text;
    if (c.offset != next || c.kind != kind) return false;
    next += c.width;
  }
  return true;
}
}  // namespace compressed_layout_detail
static_assert(compressed_layout_detail::fieldsFollowEachOther());
static_assert(kCompressedRecordLength == 28);
static_assert(compressedColumn(CompressedField::Ceiling).width == kNoCeiling.size());

}  // namespace recio
