// The one record a write of a given number of values makes under a format
// known at compile time, laid out in advance: where each value's field
// stands and what the literals and skips put between them.
//
//   constexpr auto kPlan = recio::writePlanOf(kReportLineFormat, 6);
//   static_assert(kPlan.field(1).offset == 9);
//
// The layout follows the write walk step by step (groups with their repeat
// counts, skips as blanks only before what comes after them, the layout items
// after the last value up to the end of the format), so a fast encoder that
// edits each value into its field as the walk would makes the same record.
// A write that ends a record early (a slash) or reaches the reversion point
// has no plan and does not compile in a constant expression.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "recio/format.h"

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

constexpr WritePlan writePlanOf(const Format& f, std::size_t values) {
  WritePlan plan;
  for (char& c : plan.layout) c = ' ';
  std::size_t pos = 0, depth = 0, pending = 0;
  std::uint16_t fieldLeft = 0;
  std::array<std::uint16_t, Format::kMaxDepth> groupLeft{};
  auto grow = [&](std::size_t width) {
    plan.length += pending + width;
    pending = 0;
    if (plan.length > WritePlan::kMaxLength)
      throw std::invalid_argument("record too long for a plan");
  };
  auto step = [&](const Item& it) {
    switch (it.kind) {
      case ItemKind::Literal: {
        const std::size_t at = plan.length + pending;
        grow(it.text.size());
        for (std::size_t i = 0; i < it.text.size(); ++i) plan.layout[at + i] = it.text[i];
        break;
      }
      case ItemKind::Skip:
        pending += it.width;
        break;
      case ItemKind::RecordEnd:
        throw std::invalid_argument("a write of more than one record");
      case ItemKind::GroupStart:
        groupLeft[depth++] = it.repeat;
        break;
      case ItemKind::GroupEnd:
        if (--groupLeft[depth - 1] > 0) {
          pos = std::size_t(it.link) + 1;
          return;
        }
        --depth;
        break;
      default:
        break;
    }
    ++pos;
  };
  for (std::size_t v = 0; v < values; ++v) {
    while (pos < f.size() && !f[pos].isField()) step(f[pos]);
    if (pos == f.size()) throw std::invalid_argument("the values reach the reversion point");
    const Item& it = f[pos];
    if (fieldLeft == 0) fieldLeft = it.repeat;
    if (--fieldLeft == 0) ++pos;
    if (plan.fieldCount == WritePlan::kMaxFields) throw std::invalid_argument("too many fields");
    const std::size_t at = plan.length + pending;
    grow(it.width);
    plan.fields[plan.fieldCount++] =
        Format::Column{it.kind, std::uint16_t(at), it.width, it.digits};
  }
  if (fieldLeft == 0)
    while (pos < f.size() && !f[pos].isField()) step(f[pos]);
  return plan;
}

}  // namespace recio
