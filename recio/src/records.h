// The words the walks and the devices share: where the records of a write
// go, where the records of a read come from, and the failure either side
// throws before the statement and unit are known.
#pragma once

#include <cstddef>
#include <string_view>

#include "recio/errors.h"

namespace recio::detail {

// A failure found by a walk or a device; the guard of the statement in
// progress names the statement and the unit when it is reported.
struct Failure {
  ErrorCode code;
};

// Where the records of a write go.
class RecordSink {
 public:
  virtual ~RecordSink() = default;
  virtual void deliverRecord(std::string_view record) = 0;  // may throw Failure
  // Records of `length` bytes each, one after another: each delivered in
  // turn, as deliverRecord has it.
  virtual void deliverRecords(std::string_view records, std::size_t length) {
    for (std::size_t at = 0; at < records.size(); at += length)
      deliverRecord(records.substr(at, length));
  }
};

// Where the records of a read come from.
class RecordSource {
 public:
  virtual ~RecordSource() = default;
  // The next record's data (up to its first CR or LF), or false at the end.
  virtual bool nextRecord(std::string_view& record) = 0;  // may throw Failure
};

}  // namespace recio::detail
