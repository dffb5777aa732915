// The one record a write of a given number of values makes under a format
// known at compile time, laid out in advance: where each value's field
// stands and what the literals and skips put between them.
//
//   constexpr auto kPlan = recio::writePlanOf(kReportLineFormat, 6);
//   static_assert(kPlan.field(1).offset == 9);
//
// The layout is the write walk's own (recio/write_layout.h: groups with
// their repeat counts, skips as blanks only before what comes after them, the
// layout items after the last value up to the end of the format), so a fast
// encoder that edits each value into its field as the walk would makes the
// same record.
// A write that ends a record early (a slash) or reaches the reversion point
// has no plan and does not compile in a constant expression.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "recio/format.h"
#include "recio/write_layout.h"

namespace recio {

struct WritePlan {
  static constexpr std::size_t kMaxFields = 24;
  static constexpr std::size_t kMaxLength = 256;

  std::array<Format::Column, kMaxFields> fields{};
  std::size_t fieldCount = 0;
  // The record's length, and its bytes with every field blank.
  std::size_t length = 0;
  std::array<char, kMaxLength> layout{};

  constexpr const Format::Column& field(std::size_t i) const { return fields[i]; }
};

namespace write_plan {

// The plan as the record of a write's layout: the blanks are there already,
// a literal is copied in, a field keeps its place.
struct PlanRecord {
  WritePlan* plan;

  constexpr std::size_t grow(std::size_t width) {
    const std::size_t at = plan->length;
    plan->length += width;
    if (plan->length > WritePlan::kMaxLength)
      throw std::invalid_argument("record too long for a plan");
    return at;
  }
  constexpr void blanks(std::size_t n) { grow(n); }
  constexpr void append(std::string_view text) {
    const std::size_t at = grow(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) plan->layout[at + i] = text[i];
  }
  constexpr std::size_t field(std::size_t width) { return grow(width); }
  // A slash, or the values reaching the reversion point.
  [[noreturn]] void end() { throw std::invalid_argument("a write of more than one record"); }
};

}  // namespace write_plan

constexpr WritePlan writePlanOf(const Format& f, std::size_t values) {
  WritePlan plan;
  for (char& c : plan.layout) c = ' ';
  WriteLayout<write_plan::PlanRecord> write(f, write_plan::PlanRecord{&plan});
  for (std::size_t v = 0; v < values; ++v) {
    const Item& it = write.nextField();
    if (plan.fieldCount == WritePlan::kMaxFields) throw std::invalid_argument("too many fields");
    const std::size_t at = write.place(it.width);
    plan.fields[plan.fieldCount++] =
        Format::Column{it.kind, std::uint16_t(at), it.width, it.digits};
  }
  write.finish();
  return plan;
}

}  // namespace recio
