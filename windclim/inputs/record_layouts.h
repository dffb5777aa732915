// Where the fields of the two records stand, taken from the formats the
// record layer and the expansion read and write them with.
#pragma once

#include "recio/card.h"
#include "recio/column_plan.h"
#include "recio/compressed_layout.h"
#include "windclim/inputs/record_hour.h"

namespace windclim {

namespace layout_detail {
// Station, year, month, day and hour, then the ceiling, the direction and
// the speed (two single columns on the card).
inline constexpr recio::ColumnPlan kCard = recio::planOf(recio::kCardWriteFormat);
inline constexpr recio::ColumnPlan kRecord = recio::planOf(recio::kCompressedRecordFormat);
static_assert(kCard.integerCount == 5 && kCard.text(2).offset == 40 && kCard.text(3).offset == 41);
static_assert(kRecord.integerCount == 5 && kRecord.text(1).offset == 16);
}  // namespace layout_detail

inline constexpr RecordLayout kCardLayout{
    "card",
    &layout_detail::kCard,
    layout_detail::kCard.text(1),
    {recio::ItemKind::Text, layout_detail::kCard.text(2).offset, 2, 0},
    true,
    "39-40",
    "41-42"};

inline constexpr RecordLayout kCompressedLayout{"compressed record",
                                                &layout_detail::kRecord,
                                                layout_detail::kRecord.text(1),
                                                layout_detail::kRecord.text(2),
                                                false,
                                                "17-18",
                                                "19-21"};

}  // namespace windclim
