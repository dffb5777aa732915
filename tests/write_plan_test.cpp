// The record laid out by the plan of a write format against the record the
// write itself makes, for formats with groups, literals and skips and for
// values of every size, fitting or not.
#include "recio/write_plan.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "capture.h"
#include "recio/edit.h"
#include "recio/runtime.h"
#include "scratch.h"

namespace {

// Six values use this format up: one for I5.5, four for the repeated I2.2 and one for A28.
constexpr recio::Format kReportLine{"(3X,I5.5,1X,4(I2.2,1X),A28)"};
constexpr recio::WritePlan kReportPlan = recio::writePlanOf(kReportLine, 6);
// Worked by hand: 3X puts I5.5 at 3, and 1X after it puts the first I2.2 at 9. Each group pass
// takes 3 columns, so the fourth I2.2 is at 18 and A28 at 21, ending at 49.
static_assert(kReportPlan.fieldCount == 6 && kReportPlan.length == 49 &&
              kReportPlan.field(0).offset == 3 && kReportPlan.field(1).offset == 9 &&
              kReportPlan.field(4).offset == 18 && kReportPlan.field(5).offset == 21);

struct Case {
  recio::Format format;
  std::size_t values;
};
// Integers, then one text last.
constexpr Case kCases[] = {
    {kReportLine, 6},
    {recio::Format{"(' N=',2(I3,'/'),2X,A4)"}, 3},
    {recio::Format{"(I4,2(1X,2(I2.2,'-')),A3,5X)"}, 6},  // the last skip writes nothing
    {recio::Format{"(2X,'AB',I6.3,A2,' END',3X)"}, 2},   // the literal after it does
    {recio::Format{"(3I2,A1,I5)"}, 4},                   // stops before a field left over
};
// The test uses one index for both arrays, so a case added above needs its plan here at the same
// position.
constexpr recio::WritePlan kPlans[] = {
    recio::writePlanOf(kCases[0].format, kCases[0].values),
    recio::writePlanOf(kCases[1].format, kCases[1].values),
    recio::writePlanOf(kCases[2].format, kCases[2].values),
    recio::writePlanOf(kCases[3].format, kCases[3].values),
    recio::writePlanOf(kCases[4].format, kCases[4].values),
};

TEST(WritePlan, LaysOutTheRecordTheWriteMakes) {
  const testing_support::ScratchDir dir;
  const std::string path = dir / "write_plan_test.out";
  std::mt19937 rng(49);
  // Exclusive bounds on the magnitude: 99 gives 0 to 98, negated about one time in four. A value
  // of -98 needs three characters, one more than I2.2 has.
  const std::int32_t kSizes[] = {0, 9, 99, 999, 99999, 999999, 2147483647};
  for (std::size_t c = 0; c < std::size(kCases); ++c) {
    const recio::WritePlan& plan = kPlans[c];
    for (int trial = 0; trial < 200; ++trial) {
      std::vector<std::int32_t> integers;
      // 0 to 39 letters, so the text can be empty, shorter than its field or longer than even A28.
      std::string text(rng() % 40, ' ');
      for (char& ch : text) ch = char('A' + rng() % 26);
      std::vector<recio::Value> values;
      // Starts as the plan's own layout; the loop overwrites just the fields, so literals and
      // skips are compared as the plan laid them out.
      std::string expected(plan.layout.data(), plan.length);
      for (std::size_t i = 0; i < plan.fieldCount; ++i) {
        const auto& f = plan.field(i);
        const std::span<char> field(expected.data() + f.offset, f.width);
        if (f.kind == recio::ItemKind::Integer) {
          const std::int32_t bound = kSizes[rng() % std::size(kSizes)];
          // Zero is handled apart because a remainder by zero is undefined.
          const std::int32_t v =
              bound == 0 ? 0 : std::int32_t(rng() % std::uint32_t(bound)) * (rng() % 4 ? 1 : -1);
          recio::editInteger(field, v, f.digits);
          values.emplace_back(v);
        } else {
          recio::editText(field, text);
          values.emplace_back(std::string_view(text));
        }
      }
      ::unlink(path.c_str());
      testing_support::RunSetup setup;
      setup.arguments = {path};
      setup.written = {path};
      const testing_support::Captured run = testing_support::runCaptured(
          [&](recio::Runtime& rt) {
            rt.writeValues(7, kCases[c].format, values);
            rt.endRun();
          },
          setup);
      ASSERT_EQ(run.status, 0);
      // The plan's length leaves out the line end, so CR LF is added here.
      ASSERT_EQ(run.files.at(path), expected + "\r\n") << "case " << c;
    }
  }
  ::unlink(path.c_str());
}

}  // namespace
