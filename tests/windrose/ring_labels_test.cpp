// The places of the ring labels: boxes against petals, the emptiest
// bearing first, one column when it can be, and the rings no place is free on.
#include "windrose/ring_labels.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const windrose::RoseFrame kFrame{300, 300, 34, 262, 310};

TEST(MeetsPetal, BoxesInsideAcrossAndBesideAPetal) {
  const windrose::PetalShape east{10, 100, 80, 100};  // from 10 to 100 px, 80 to 100 degrees
  struct Case {
    windrose::Box box;
    bool meets;
    const char* what;
  };
  for (const Case& c : std::vector<Case>{
           {{345, 295, 355, 305}, true, "inside"},
           {{395, 295, 410, 305}, true, "across the outer arc"},
           {{340, 200, 360, 400}, true, "across it, no corner in it nor of it in the box"},
           {{200, 200, 420, 420}, true, "around it"},
           {{345, 340, 355, 350}, false, "south-east of it"},
           {{402, 295, 420, 305}, false, "beyond its tip"},
           {{302, 298, 306, 302}, false, "within its inner radius"},
           {{330, 250, 360, 285}, false, "north of its edge"},
       }) {
    EXPECT_EQ(windrose::meetsPetal(c.box, kFrame, east), c.meets) << c.what;
  }
  // The north petal runs across 360 degrees.
  const windrose::PetalShape north{10, 100, 356, 364};
  EXPECT_TRUE(windrose::meetsPetal({296, 240, 304, 250}, kFrame, north));
  EXPECT_FALSE(windrose::meetsPetal({330, 240, 340, 250}, kFrame, north));
}

std::vector<windrose::PetalShape> petalsEvery10Degrees(double outer) {
  std::vector<windrose::PetalShape> petals;
  for (int b = 10; b <= 360; b += 10) petals.push_back({34, outer, b - 3.8, b + 3.8});
  return petals;
}

void expectClear(const windrose::RingLabelPlan& plan,
                 const std::vector<windrose::PetalShape>& petals) {
  for (const windrose::RingLabel& l : plan.labels) {
    for (const windrose::PetalShape& p : petals) {
      EXPECT_FALSE(windrose::meetsPetal(l.box, kFrame, p)) << l.ring << " at " << l.bearing;
    }
  }
}

TEST(PlaceRingLabels, OneColumnOnTheEmptiestBearing) {
  const windrose::RingScale scale{10, 4};
  // Nothing drawn: the south-east diagonal.
  const auto none = windrose::placeRingLabels(kFrame, scale, {}, 12, {});
  EXPECT_EQ(none.column, 135);
  EXPECT_EQ(none.labels.size(), 4u);
  EXPECT_TRUE(none.unplaced.empty());
  // A long petal there sends them to the next diagonal.
  const std::vector<windrose::PetalShape> southEast{{34, 262, 131.2, 138.8}};
  const auto moved = windrose::placeRingLabels(kFrame, scale, southEast, 12, {});
  EXPECT_EQ(moved.column, 45);
  expectClear(moved, southEast);
  // Short petals all round but one gap: the labels go through it.
  std::vector<windrose::PetalShape> gap;
  for (const auto& p : petalsEvery10Degrees(200)) {
    if (p.fromDegrees > 250 || p.toDegrees < 220) gap.push_back(p);
  }
  const auto through = windrose::placeRingLabels(kFrame, scale, gap, 12, {});
  ASSERT_TRUE(through.column);
  EXPECT_GT(*through.column, 225);
  EXPECT_LT(*through.column, 245);
  EXPECT_TRUE(through.unplaced.empty());
  expectClear(through, gap);
}

TEST(PlaceRingLabels, RingsThatEveryPetalCrossesHaveNoPlace) {
  // Petals past the second ring (148 px of 1% to 4%) and short of the third.
  const windrose::RingScale scale{10, 4};
  const auto petals = petalsEvery10Degrees(165);
  const auto plan = windrose::placeRingLabels(kFrame, scale, petals, 12, {});
  EXPECT_EQ(plan.unplaced, (std::vector<std::int32_t>{1, 2}));
  ASSERT_EQ(plan.labels.size(), 2u);
  EXPECT_EQ(plan.labels[0].ring, 3);
  EXPECT_TRUE(plan.column);
  expectClear(plan, petals);
  // An obstacle on the only free places of a ring leaves it out too.
  const auto blocked = windrose::placeRingLabels(kFrame, scale, petalsEvery10Degrees(262), 12, {});
  EXPECT_EQ(blocked.unplaced, (std::vector<std::int32_t>{1, 2, 3, 4}));
  EXPECT_TRUE(blocked.labels.empty());
}

TEST(PlaceRingLabels, LabelsKeepClearOfObstaclesAndOfEachOther) {
  const windrose::RingScale scale{10, 5};
  const windrose::RoseFrame small{100, 100, 22, 102, 135};
  // A box over the south-east diagonal's outer rings.
  const std::vector<windrose::Box> obstacles{{150, 150, 200, 200}};
  const auto plan = windrose::placeRingLabels(small, scale, {}, 10, obstacles);
  ASSERT_EQ(plan.labels.size(), 5u);
  for (std::size_t i = 0; i < plan.labels.size(); ++i) {
    EXPECT_FALSE(plan.labels[i].box.meets(obstacles[0]));
    for (std::size_t j = i + 1; j < plan.labels.size(); ++j) {
      EXPECT_FALSE(plan.labels[i].box.meets(plan.labels[j].box)) << i << " " << j;
    }
  }
  EXPECT_NE(plan.column, 135);
}

}  // namespace
