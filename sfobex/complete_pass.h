// The pass of the completeness edit over complete records: the records of a
// file written with CR LF that are plain and have none of the reported
// fields missing, for which the edit writes nothing.
#pragma once

#include "recio/simd.h"

namespace sfobex {

// The ways of testing the records, each giving the same result: a column at
// a time; two blocks of sixteen columns a record; and, where the processor
// has it, one block of 32 columns a record, four records a step.
using PassKernel = recio::simd::Kernel;

// Whether the record at `record` is of the plain CR LF form (crlf_columns.h),
// its columns and line end before `end`; its blank columns then in `blank`,
// bit c for column c.
bool plainCrLfBlanks(const char* record, const char* end, unsigned& blank);

// Where a pass stopped, with what plainCrLfBlanks gives for the record there
// (false for `end` itself).
struct PassStop {
  const char* record = nullptr;
  bool plainCrLf = false;
  unsigned blank = 0;
};

// Passes over the records from `record` on that are plain and complete (as
// passCompleteRecord has them) and hold the record's columns exactly, then
// CR LF. Stops at the first record it does not pass, or the first that ends
// too near `end` to test. `record` starts a line that ends with LF at or
// before `end`.
PassStop passCompleteCrLfRecordsTo(const char* record, const char* end, PassKernel kernel);
// The same by the widest kernel of this processor: where it stopped.
inline const char* passCompleteCrLfRecords(const char* record, const char* end) {
  return passCompleteCrLfRecordsTo(record, end, recio::simd::bestKernel()).record;
}

}  // namespace sfobex
