// The console's carriage control: column 1 of a record is not shown but
// moves the line, and a shown line is ended only when the next record, a
// console read, the stop message or the end of the run arrives.
#pragma once

#include <string_view>

#include "byte_output.h"

namespace recio::detail {

// An output of console kind: standard output, standard error or a device.
struct ConsoleOutput {
  ByteOutput out;
  // Whether the last thing done was the delivery of a record, so that the
  // cursor stands at the end of a shown line that has not been ended.
  bool lineOpen = false;
  // A terminal sees each record as it ends; otherwise records are collected.
  bool flushEachRecord = false;

  void deliverRecord(std::string_view record);
  // Ends an open line without clearing lineOpen (stop message, prompt).
  void endOpenLine();
};

}  // namespace recio::detail
