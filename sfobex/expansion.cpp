#include "sfobex/expansion.h"

#include <span>

#include "recio/format.h"
#include "sfobex/plain_record.h"
#include "sfobex/units.h"

namespace sfobex {
namespace {

constexpr recio::Format kProgressFormat{"(3X,' * * * EXPANDING - STATION/YEAR: ',I5.5,1X,I2.2)"};

constexpr recio::Format kWorkingText3{"(A3)"};
constexpr recio::Format kWorkingText2{"(A2)"};
constexpr recio::Format kInteger3{"(I3)"};
constexpr recio::Format kWindSpeedCharacters{"(3A1)"};
constexpr recio::Format kTemperatureCharacters{"(A1,A2)"};
constexpr recio::Format kCoverCharacters{"(2A1)"};

std::string_view viewOf(const std::array<char, 3>& a) {
  return {a.data(), a.size()};
}
std::string_view viewOf(const std::array<char, 2>& a) {
  return {a.data(), a.size()};
}

// Why the working-text copies stay, though they leave the characters as they
// are: the expansion is defined as a copy into a working text and reads back
// from it, and a field that is not a number must fail exactly where those
// reads fail, with the report on READ(internal) at that record and before its
// card is written. The copies cost a few field edits per card.

// The working text of a wind speed: its three characters back one by one,
// and its integer value when present.
std::int32_t takeWindSpeed(recio::Runtime& runtime, std::array<char, 3>& field) {
  std::array<char, 3> text;
  runtime.internalWrite(text, kWorkingText3, field);
  std::array<char, 1> c1, c2, c3;
  runtime.internalRead(viewOf(text), kWindSpeedCharacters, c1, c2, c3);
  field = {c1[0], c2[0], c3[0]};
  std::int32_t value = 0;
  if (!isMissing(field)) runtime.internalRead(viewOf(text), kInteger3, value);
  return value;
}

// The working text of a temperature: its sign column and the other two.
std::int32_t takeTemperature(recio::Runtime& runtime, std::array<char, 3>& field) {
  std::array<char, 3> text;
  runtime.internalWrite(text, kWorkingText3, field);
  std::array<char, 1> sign;
  std::array<char, 2> rest;
  runtime.internalRead(viewOf(text), kTemperatureCharacters, sign, rest);
  field = {sign[0], rest[0], rest[1]};
  std::int32_t value = 0;
  if (!isMissing(field)) runtime.internalRead(viewOf(text), kInteger3, value);
  return value;
}

void takeCover(recio::Runtime& runtime, std::array<char, 2>& field) {
  std::array<char, 2> text;
  runtime.internalWrite(text, kWorkingText2, field);
  std::array<char, 1> c1, c2;
  runtime.internalRead(viewOf(text), kCoverCharacters, c1, c2);
  field = {c1[0], c2[0]};
}

// The plain records buffered on unit 7, up to the first one that is not,
// encoded straight into unit 8's buffer; a card that does not fit the room
// left is appended, so the buffer is written when full exactly as the
// general write would.
void expandPlainRecords(recio::Runtime& runtime) {
  if (!runtime.bulkRecords(kCardUnit)) return;
  const std::string_view lines = runtime.bufferedLines(kCompressedUnit);
  if (lines.empty()) return;
  const char* p = lines.data();
  const char* const end = p + lines.size();
  std::span<char> room = runtime.recordRoom(kCardUnit);
  std::size_t used = 0;
  while (p < end) {
    const char* next;
    if (room.size() - used >= kCardBytes) {
      if ((next = encodePlainCard(p, end, room.data() + used)) == nullptr) break;
      used += kCardBytes;
    } else {
      char card[kCardBytes];
      if ((next = encodePlainCard(p, end, card)) == nullptr) break;
      runtime.commitRecordBytes(kCardUnit, used);
      runtime.writeRecordBytes(kCardUnit, {card, kCardBytes});
      room = runtime.recordRoom(kCardUnit);
      used = 0;
    }
    p = next;
  }
  runtime.commitRecordBytes(kCardUnit, used);
  runtime.takeBufferedLines(kCompressedUnit, std::size_t(p - lines.data()));
}

}  // namespace

recio::ObservationCard buildCard(recio::Runtime& runtime, const CompressedRecord& record) {
  CompressedRecord working = record;
  recio::ObservationCard card;
  card.station = record.station;
  card.year = record.year;
  card.month = record.month;
  card.day = record.day;
  card.hour = record.hour;
  card.ceiling = record.ceiling;
  card.windDirection = record.windDirection;

  const std::int32_t speed = takeWindSpeed(runtime, working.windSpeed);
  card.windSpeed = encodeWindSpeed(working.windSpeed, speed);
  const std::int32_t temperature = takeTemperature(runtime, working.temperature);
  card.temperature = encodeTemperature(working.temperature, temperature);
  takeCover(runtime, working.opaqueCover);
  takeCover(runtime, working.totalCover);
  card.opaqueCover = deriveOpaqueCover(working);
  card.totalCover = encodeTotalCover(working.totalCover);
  return card;
}

void runExpansion(recio::Runtime& runtime) {
  CompressedRecord record;
  if (readCompressedRecord(runtime, record) != recio::ReadStatus::Ok) return;
  runtime.formattedWrite(kConsoleOutput, kProgressFormat, record.station, record.year);
  // Each record the fast encoding declines, and the first, takes the general
  // path: its error, if any, is reported at that record, before its card.
  do {
    recio::writeObservationCard(runtime, kCardUnit, buildCard(runtime, record));
    expandPlainRecords(runtime);
  } while (readCompressedRecord(runtime, record) == recio::ReadStatus::Ok);
}

}  // namespace sfobex
