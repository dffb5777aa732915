// The expansion: one observation card per hour of the compressed file, with
// the wind speed, temperature and cloud covers re-encoded for the card's
// columns and a missing opaque cover filled where it can be derived.
#pragma once

#include <array>
#include <cstdint>

#include "recio/card.h"
#include "recio/runtime.h"
#include "sfobex/compressed_record.h"

namespace sfobex {

// The encoders work on the characters of the record's text fields. `value`
// is the field read as an integer of width 3; it is looked at only when the
// field is present.

// Columns 41-42: blank when missing; the last two characters up to 99 knots;
// for 100 to 199 the tens digit overpunched, then the units digit; for 200
// or more a blank, then the units digit.
std::array<char, 2> encodeWindSpeed(const std::array<char, 3>& windSpeed, std::int32_t value);

// Columns 47-49: blank when missing; otherwise the three characters, the
// first replaced by "-" when the value is negative.
std::array<char, 3> encodeTemperature(const std::array<char, 3>& temperature, std::int32_t value);

// One cover column from two characters: "10" is "-" (ten tenths); any other
// pair gives its second character.
char encodeCover(const std::array<char, 2>& pair);

// Column 56: blank when the total cover is missing, else its encoding.
char encodeTotalCover(const std::array<char, 2>& totalCover);

// Column 79: the opaque cover when present; else the total cover when
// present; else from the ceiling: blank when it is missing, "0" for "---"
// (no ceiling), "7" below "070" and "0" from "070" up, by character code.
char deriveOpaqueCover(const CompressedRecord& record);

// The card of one record. The four re-encoded fields go through working
// texts of the record layer, so a wind speed or temperature that does not
// read as an integer ends the run there, before the card is written.
recio::ObservationCard buildCard(recio::Runtime& runtime, const CompressedRecord& record);

// Reads unit 7 to its end and writes one card per record on unit 8, with
// one progress line on unit 6 after the first record. An empty file writes
// nothing and never binds unit 8.
void runExpansion(recio::Runtime& runtime);

}  // namespace sfobex
