// Walking a format: the cursor that steps through layout items to the next
// data field, and the write and read walks built on it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "recio/errors.h"
#include "recio/format.h"
#include "recio/values.h"
#include "records.h"

namespace recio::detail {

// The sink of layout items: what a literal, nX and / do depends on the walk.
// Sink needs literal(std::string_view), skip(int), recordEnd().
class FormatCursor {
 public:
  explicit FormatCursor(const Format& f) : f_(f) {}

  // Advances to the data field that takes the next value, carrying out the
  // layout items met on the way. At the end of the format the record ends and
  // the walk goes on at the reversion point.
  template <class Sink>
  const Item& nextField(Sink& sink) {
    int reversions = 0;  // two in one search: the reverted part has no field
    for (;;) {
      if (pos_ == f_.size()) {
        if (!f_.hasFields() || ++reversions == 2)
          throw std::logic_error("format has no data field for the values left");
        sink.recordEnd();
        pos_ = f_.reversionPoint();
        depth_ = 0;
        continue;
      }
      const Item& it = f_[pos_];
      if (it.isField()) {
        if (fieldLeft_ == 0) fieldLeft_ = it.repeat;
        if (--fieldLeft_ == 0) ++pos_;
        return it;
      }
      step(sink, it);
    }
  }

  // After the last value: carries out layout items up to the next data field
  // or the end of the format, without reversion.
  template <class Sink>
  void finish(Sink& sink) {
    if (fieldLeft_ > 0) return;  // in the middle of a repeated field
    while (pos_ < f_.size() && !f_[pos_].isField()) step(sink, f_[pos_]);
  }

 private:
  template <class Sink>
  void step(Sink& sink, const Item& it) {
    switch (it.kind) {
      case ItemKind::Literal: sink.literal(it.text); break;
      case ItemKind::Skip: sink.skip(it.width); break;
      case ItemKind::RecordEnd: sink.recordEnd(); break;
      case ItemKind::GroupStart: groupLeft_[depth_++] = it.repeat; break;
      case ItemKind::GroupEnd:
        if (--groupLeft_[depth_ - 1] > 0) {
          pos_ = std::size_t(it.link) + 1;
          return;
        }
        --depth_;
        break;
      default: break;
    }
    ++pos_;
  }

  const Format& f_;
  std::size_t pos_ = 0;
  std::uint16_t fieldLeft_ = 0;
  std::array<std::uint16_t, Format::kMaxDepth> groupLeft_{};
  std::size_t depth_ = 0;
};

// The write walk: values edited into fields, records assembled with pending
// blanks and delivered as each one ends. The record buffer is the caller's
// and is reused from write to write.
class WriteWalk {
 public:
  WriteWalk(const Format& f, RecordSink& out, std::string& record)
      : cursor_(f), out_(out), record_(record) {
    record_.clear();
  }
  void put(const Value& v);  // throws Failure on a pairing error
  void finish();

  // Layout items.
  void literal(std::string_view text) {
    flushPending();
    record_.append(text);
  }
  void skip(int n) { pending_ += std::size_t(n); }
  void recordEnd() {
    pending_ = 0;
    out_.deliverRecord(record_);
    record_.clear();
  }

 private:
  void flushPending() {
    if (pending_ > 0) {
      record_.append(pending_, ' ');
      pending_ = 0;
    }
  }
  void putInteger(std::int32_t v);
  void putReal(float v);
  void putText(std::string_view v);
  char* fieldSpace(std::size_t width);

  FormatCursor cursor_;
  RecordSink& out_;
  std::string& record_;
  std::size_t pending_ = 0;
};

// A write whose values pair one for one with a format of fixed columns, as
// one record in one pass; false when the write needs the full walk.
bool writeColumns(const Format& f, std::span<const Value> values, RecordSink& out,
                  std::string& record);

// The read walk. Returns false when the input ended where a record was needed
// (the caller decides between EndOfFile and F6501); throws Failure otherwise.
bool readWalk(const Format& f, RecordSource& in, std::span<Target> targets);

}  // namespace recio::detail
