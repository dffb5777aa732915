/*
 * Stores the record of an internal write in the caller's variable, checking before copying so a
 * refused record changes nothing.
 */
#include "internal_units.h"

namespace recio::detail {

void InternalRecords::deliverRecord(std::string_view r) {
  if (delivered_ || r.size() > target_.size()) throw Failure{ErrorCode::InternalOverflow};
  delivered_ = true;
  std::size_t i = 0;
  for (; i < r.size(); ++i) target_[i] = r[i];
  for (; i < target_.size(); ++i) target_[i] = ' ';
}

}  // namespace recio::detail
