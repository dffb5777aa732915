#include "sfobex/plain_record.h"

#include <array>
#include <cstring>

#include "sfobex/expansion.h"

namespace sfobex {
namespace {

// The text fields of the record and of the card, by their place in the formats.
constexpr auto kCeiling = kRecordPlan.text(0);
constexpr auto kWindDirection = kRecordPlan.text(1);
constexpr auto kWindSpeed = kRecordPlan.text(2);
constexpr auto kTemperature = kRecordPlan.text(3);
constexpr auto kTotalCover = kRecordPlan.text(4);
constexpr auto kOpaqueCover = kRecordPlan.text(5);

constexpr auto kCardCeiling = kCardPlan.text(0);
constexpr auto kCardWindDirection = kCardPlan.text(1);
constexpr auto kCardSpeedTens = kCardPlan.text(2);
constexpr auto kCardSpeedUnits = kCardPlan.text(3);
constexpr auto kCardTemperatureSign = kCardPlan.text(4);
constexpr auto kCardTemperatureRest = kCardPlan.text(5);
constexpr auto kCardTotalCover = kCardPlan.text(6);
constexpr auto kCardOpaqueCover = kCardPlan.text(7);
static_assert(kRecordPlan.textCount == 6 && kCardPlan.textCount == 8);
static_assert(kCeiling.width == 3 && kCardCeiling.width == 3 && kWindDirection.width == 2 &&
              kCardWindDirection.width == 2 && kWindSpeed.width == 3 && kTemperature.width == 3 &&
              kTotalCover.width == 2 && kOpaqueCover.width == 2);
static_assert(kCardSpeedUnits.offset == kCardSpeedTens.offset + 1 &&
              kCardTemperatureRest.offset == kCardTemperatureSign.offset + 1);

// Every column blank but those the record fills, then the line end.
constexpr std::array<char, kCardBytes> kBlankCard = [] {
  std::array<char, kCardBytes> card{};
  for (char& c : card) c = ' ';
  card[kCardBytes - 2] = '\r';
  card[kCardBytes - 1] = '\n';
  return card;
}();

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Column 41 of a three-digit speed, by its first two digits: the tens digit
// up to 99 knots, overpunched from 100 to 199, blank from 200 on.
constexpr std::array<char, 100> kSpeedTens = [] {
  std::array<char, 100> tens{};
  for (int v = 0; v < 100; ++v) {
    const int hundreds = v / 10;
    tens[std::size_t(v)] = hundreds == 0   ? char('0' + v % 10)
                           : hundreds == 1 ? recio::OVERPUNCH_DIGITS[std::size_t(v % 10)]
                                           : ' ';
  }
  return tens;
}();

// Kinds of character in a temperature's columns.
enum : std::uint8_t { kOther = 0, kBlankOrDigit = 1, kSign = 2 };
constexpr std::array<std::uint8_t, 256> kCharKind = [] {
  std::array<std::uint8_t, 256> kind{};
  kind[std::size_t(' ')] = kBlankOrDigit;
  for (char c = '0'; c <= '9'; ++c) kind[std::size_t(c)] = kBlankOrDigit;
  kind[std::size_t('+')] = kSign;
  kind[std::size_t('-')] = kSign;
  return kind;
}();
inline std::uint8_t kindOf(char c) { return kCharKind[static_cast<unsigned char>(c)]; }

inline bool blank2(const char* p) { return p[0] == ' ' && p[1] == ' '; }
inline bool blank3(const char* p) { return p[0] == ' ' && p[1] == ' ' && p[2] == ' '; }

inline std::array<char, 2> pairAt(const char* p) { return {p[0], p[1]}; }

// A plain record's line: the start of the next one, else null. The prefix
// holds no line end, so the line feed comes after it, mostly right after
// it or after a CR.
inline const char* plainLine(const char* record, const char* end) {
  const char* after = record + kRecordPlan.prefix;
  if (end - record <= std::ptrdiff_t(kRecordPlan.prefix) || !recio::plainRecord<kRecordPlan>(record))
    return nullptr;
  if (after[0] == '\n') return after + 1;
  if (after[0] == '\r' && after + 1 < end && after[1] == '\n') return after + 2;
  const void* lf = std::memchr(after, '\n', std::size_t(end - after));
  return lf ? static_cast<const char*>(lf) + 1 : nullptr;
}

}  // namespace

const char* encodePlainCard(const char* record, const char* end, char* card) {
  const char* next = plainLine(record, end);
  if (next == nullptr) return nullptr;
  const char* speed = record + kWindSpeed.offset;
  const bool speedDigits = isDigit(speed[0]) && isDigit(speed[1]) && isDigit(speed[2]);
  if (!speedDigits && !blank3(speed)) return nullptr;
  // Digits, blanks and a leading sign: the copy stands, a "-" first included.
  const char* temperature = record + kTemperature.offset;
  if (kindOf(temperature[0]) == kOther || kindOf(temperature[1]) != kBlankOrDigit ||
      kindOf(temperature[2]) != kBlankOrDigit)
    return nullptr;

  std::memcpy(card, kBlankCard.data(), kCardBytes);
  std::memcpy(card, record, kIntegerColumns);
  std::memcpy(card + kCardCeiling.offset, record + kCeiling.offset, kCeiling.width);
  std::memcpy(card + kCardWindDirection.offset, record + kWindDirection.offset,
              kWindDirection.width);
  if (speedDigits) {
    card[kCardSpeedTens.offset] =
        kSpeedTens[std::size_t((speed[0] - '0') * 10 + (speed[1] - '0'))];
    card[kCardSpeedUnits.offset] = speed[2];
  }
  std::memcpy(card + kCardTemperatureSign.offset, temperature, kTemperature.width);
  const char* total = record + kTotalCover.offset;
  const char* opaque = record + kOpaqueCover.offset;
  card[kCardTotalCover.offset] = encodeTotalCover(pairAt(total));
  if (!blank2(opaque)) {
    card[kCardOpaqueCover.offset] = encodeCover(pairAt(opaque));
  } else if (!blank2(total)) {
    card[kCardOpaqueCover.offset] = encodeCover(pairAt(total));
  } else {
    CompressedRecord fromCeiling;
    std::memcpy(fromCeiling.ceiling.data(), record + kCeiling.offset, kCeiling.width);
    card[kCardOpaqueCover.offset] = deriveOpaqueCover(fromCeiling);
  }
  return next;
}

const char* passCompleteRecord(const char* record, const char* end) {
  const char* next = plainLine(record, end);
  const bool complete = next != nullptr && !blank3(record + kCeiling.offset) &&
                        !blank2(record + kWindDirection.offset) &&
                        !blank3(record + kWindSpeed.offset) &&
                        !blank3(record + kTemperature.offset) &&
                        !blank2(record + kOpaqueCover.offset);
  return complete ? next : nullptr;
}

}  // namespace sfobex
