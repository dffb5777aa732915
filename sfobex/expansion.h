// The expansion: one observation card per hour of the compressed file, with
// the wind speed, temperature and cloud covers re-encoded for the card's
// columns and a missing opaque cover filled where it can be derived.
#pragma once

#include "recio/card.h"
#include "recio/runtime.h"
#include "sfobex/card_rules.h"
#include "sfobex/compressed_record.h"

namespace sfobex {

// The card of one record: the rules of card_rules.h. The four re-encoded
// fields go through working texts of the record layer first, so a wind speed or temperature that
// does not read as an integer ends the run there, before the card is written.
recio::ObservationCard buildCard(recio::Runtime& runtime, const CompressedRecord& record);

// Reads unit 7 to its end and writes one card per record on unit 8, with
// one progress line on unit 6 after the first record. An empty file writes
// nothing and never binds unit 8.
void runExpansion(recio::Runtime& runtime);

}  // namespace sfobex
