// Internal units: a text variable as the one record of a write or a read.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "records.h"

namespace recio::detail {

// The record of an internal write, copied into the variable and padded with
// blanks. A second record, or one longer than the variable, is F6600.
class InternalRecords final : public RecordSink {
 public:
  explicit InternalRecords(std::span<char> target) : target_(target) {}
  void deliverRecord(std::string_view r) override;

 private:
  std::span<char> target_;
  bool delivered_ = false;
};

// The text of an internal read: one record, then the end.
class InternalSource final : public RecordSource {
 public:
  explicit InternalSource(std::string_view s) : s_(s) {}
  bool nextRecord(std::string_view& record) override {
    if (taken_) return false;
    taken_ = true;
    record = s_;
    return true;
  }

 private:
  std::string_view s_;
  bool taken_ = false;
};

}  // namespace recio::detail
