/*
 * Walks the buffer in steps of 81 bytes, one card and its line end, and adds each card's hour and
 * wind cell to a RecordBatch under the current station and day. The first card that fails a test
 * ends the walk, uncounted. The caller must then skip exactly the bytes and cards returned, or
 * cards would be counted twice.
 */
#include "windclim/inputs/plain_card_scan.h"

#include <cstring>

#include "recio/simd.h"
#include "windclim/inputs/record_layouts.h"
#include "windclim/inputs/record_wind.h"
#include "windclim/tally/record_batch.h"

namespace windclim {
namespace {

static_assert(kCardLayout.direction.width == 2 && kCardLayout.speed.width == 2,
              "a cell is two digits of direction and two of speed");
// The four loads at 0 to 48 in holdsLineFeed need at least 64 columns to stay within the card.
static_assert(kCardLayout.speed.offset + 2 <= kPlainCardColumns && kPlainCardColumns >= 64);

// The card rule itself, for the cells.
void cardWind(std::int32_t code, std::int32_t knots, WindHour& hour) {
  setRecordWind(hour, code, knots);
}

// Whether the 79 columns hold an LF.
bool holdsLineFeed(const char* p) {
#if WEATHEROBS_SSE2
  const __m128i lf = _mm_set1_epi8('\n');
  const auto at = [&](std::size_t offset) {
    return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + offset)), lf);
  };
  // Five loads of 16 cover the 79 columns: 0 to 63 in four, then 63 to 78, overlapping by one byte
  // rather than reading past the card.
  const __m128i any = _mm_or_si128(_mm_or_si128(_mm_or_si128(at(0), at(16)), at(32)),
                                   _mm_or_si128(at(48), at(kPlainCardColumns - 16)));
  return _mm_movemask_epi8(any) != 0;
#else
  return std::memchr(p, '\n', kPlainCardColumns) != nullptr;
#endif
}

}  // namespace

CardsTaken countPlainCards(std::string_view lines, PlainRecordReader& reader, Tally& tally) {
  CardsTaken taken;
  RecordBatch batch(tally, cardWind);
  bool started = false;
  const char* p = lines.data();
  const char* const end = p + lines.size();
  for (; end - p >= std::ptrdiff_t(kPlainCardBytes); p += kPlainCardBytes) {
    if (p[kPlainCardColumns] != '\r' || p[kPlainCardColumns + 1] != '\n') break;
    // CR LF in the right place is not enough: shorter lines can add up to 81 bytes, and would pass
    // as one card.
    if (holdsLineFeed(p)) break;
    const PlainRecordReader::DayRead day = reader.readDay(p);
    if (day == PlainRecordReader::DayRead::Declined) break;
    // The reader may already know this day from the card read singly before the call, so the
    // batch's first card starts a day even when it is not New.
    if (day == PlainRecordReader::DayRead::New || !started) {
      batch.startDay(reader.day().station, reader.day().time);
      started = true;
    }
    const PlainWind wind = plainWindAt<kCardLayout>(p);
    if (!wind.plain()) break;
    if (!batch.add(wind.hourOfDay, RecordBatch::cellOf(wind.code, wind.knots))) break;
    ++taken.cards;
  }
  taken.bytes = std::size_t(taken.cards) * kPlainCardBytes;
  return taken;
}

}  // namespace windclim
