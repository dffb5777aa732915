/*
 * Reads one record through the runtime's formatted read, passing the eleven fields in column order
 * because the format's items are matched to them by position.
 */
#include "sfobex/compressed_record.h"

#include "sfobex/units.h"

namespace sfobex {

recio::ReadStatus readCompressedRecord(recio::Runtime& runtime, CompressedRecord& record) {
  return runtime.formattedRead(kCompressedUnit, kCompressedRecordFormat, true, record.station,
                               record.year, record.month, record.day, record.hour, record.ceiling,
                               record.windDirection, record.windSpeed, record.temperature,
                               record.totalCover, record.opaqueCover);
}

}  // namespace sfobex
