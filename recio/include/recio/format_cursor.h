// The walk of a format's items to the data field that takes the next value:
// groups and their repeat counts, repeated fields, reversion at the end of
// the format. Every walk of a format steps through it here: the write and
// read walks at run time and the write plan at compile time, each as a sink
// of the layout items met on the way.
//
// A sink has literal(std::string_view), skip(int) and recordEnd(); the end
// of the format, with values left, is a recordEnd before the walk goes on
// at the reversion point.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "recio/format.h"

namespace recio {

class FormatCursor {
 public:
  constexpr explicit FormatCursor(const Format& f) : f_(f) {}

  // Advances to the data field that takes the next value, carrying out the
  // layout items met on the way. At the end of the format the record ends and
  // the walk goes on at the reversion point.
  template <class Sink>
  constexpr const Item& nextField(Sink& sink) {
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
  constexpr void finish(Sink& sink) {
    if (fieldLeft_ > 0) return;  // in the middle of a repeated field
    while (pos_ < f_.size() && !f_[pos_].isField()) step(sink, f_[pos_]);
  }

 private:
  template <class Sink>
  constexpr void step(Sink& sink, const Item& it) {
    switch (it.kind) {
      case ItemKind::Literal:
        sink.literal(it.text);
        break;
      case ItemKind::Skip:
        sink.skip(it.width);
        break;
      case ItemKind::RecordEnd:
        sink.recordEnd();
        break;
      case ItemKind::GroupStart:
        groupLeft_[depth_++] = it.repeat;
        break;
      case ItemKind::GroupEnd:
        if (--groupLeft_[depth_ - 1] > 0) {
          pos_ = std::size_t(it.link) + 1;
          return;
        }
        --depth_;
        break;
      default:
        break;
    }
    ++pos_;
  }

  const Format& f_;
  std::size_t pos_ = 0;
  std::uint16_t fieldLeft_ = 0;
  std::array<std::uint16_t, Format::kMaxDepth> groupLeft_{};
  std::size_t depth_ = 0;
};

}  // namespace recio
