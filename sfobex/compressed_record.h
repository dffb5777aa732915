// One hour of the compressed surface data file: 28 columns, five integers
// for the station and the time, six texts for the observed elements, read
// under the record layer's layout of the compressed record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "recio/compressed_layout.h"
#include "recio/format.h"
#include "recio/runtime.h"

namespace sfobex {

struct CompressedRecord {
  std::int32_t station = 0;                        // columns 1-5
  std::int32_t year = 0;                           // 6-7, last two digits
  std::int32_t month = 0;                          // 8-9
  std::int32_t day = 0;                            // 10-11
  std::int32_t hour = 0;                           // 12-13
  std::array<char, 3> ceiling{' ', ' ', ' '};      // 14-16, "---" for no ceiling
  std::array<char, 2> windDirection{' ', ' '};     // 17-18, tens of degrees
  std::array<char, 3> windSpeed{' ', ' ', ' '};    // 19-21, knots
  std::array<char, 3> temperature{' ', ' ', ' '};  // 22-24, whole degrees
  std::array<char, 2> totalCover{' ', ' '};        // 25-26, tenths, "10" for ten
  std::array<char, 2> opaqueCover{' ', ' '};       // 27-28, tenths, "10" for ten
};

using recio::kCompressedRecordFormat;

// Each text of the record is as wide as its field.
static_assert(sizeof(CompressedRecord::ceiling) ==
                  recio::compressedColumn(recio::CompressedField::Ceiling).width &&
              sizeof(CompressedRecord::windDirection) ==
                  recio::compressedColumn(recio::CompressedField::WindDirection).width &&
              sizeof(CompressedRecord::windSpeed) ==
                  recio::compressedColumn(recio::CompressedField::WindSpeed).width &&
              sizeof(CompressedRecord::temperature) ==
                  recio::compressedColumn(recio::CompressedField::Temperature).width &&
              sizeof(CompressedRecord::totalCover) ==
                  recio::compressedColumn(recio::CompressedField::TotalCover).width &&
              sizeof(CompressedRecord::opaqueCover) ==
                  recio::compressedColumn(recio::CompressedField::OpaqueCover).width);

// A text field is missing when every one of its characters is a blank;
// anything else, "---" or a lone digit beside a blank, is present.
template <std::size_t N>
constexpr bool isMissing(const std::array<char, N>& field) {
  for (const char c : field) {
    if (c != ' ') return false;
  }
  return true;
}

// Reads the next record of unit 7. EndOfFile when the file has no record
// left; the record is then unchanged and no further read may follow.
recio::ReadStatus readCompressedRecord(recio::Runtime& runtime, CompressedRecord& record);

}  // namespace sfobex
