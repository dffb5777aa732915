/*
 * Checks month names, with three asterisks outside 1 to 12, and column sums over the whole count
 * table.
 */
#include "wfdist/report.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "wfdist/heading.h"

namespace {

TEST(MonthNameOf, NamesAndOutOfRangeMonths) {
  const struct {
    std::int32_t month;
    std::string_view name;
  } cases[] = {
      {1, "JAN"}, {2, "FEB"},  {6, "JUN"},  {7, "JUL"},  {12, "DEC"},
      {0, "***"}, {13, "***"}, {-1, "***"}, {99, "***"}, {INT32_MIN, "***"},
  };
  for (const auto& c : cases) EXPECT_EQ(wfdist::monthNameOf(c.month), c.name) << c.month;
}

TEST(ClassTotalsOf, SumsAllRowsCodeZeroIncluded) {
  wfdist::JointCounts counts;
  counts.at(1, 1) = 2;  // direction 0 with a negative speed: in no printed row
  counts.at(2, 1) = 3;
  counts.at(37, 1) = 4;
  counts.at(19, 2) = 5;
  counts.at(19, 3) = 7;  // beyond the classes asked for
  // Column 1 sums rows 1, 2 and 37: 2 + 3 + 4 = 9. With two classes asked for, the 7 in column 3
  // is left out and the third total stays 0.
  const wfdist::ClassTotals two = wfdist::classTotalsOf(counts, 2);
  EXPECT_EQ(two[0], 9);
  EXPECT_EQ(two[1], 5);
  EXPECT_EQ(two[2], 0);
  EXPECT_EQ(wfdist::classTotalsOf(counts, 3)[2], 7);
}

}  // namespace
