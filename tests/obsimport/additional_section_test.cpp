// The additional data section's groups, found once for both line readers:
// each group at its first identifier, the section ended by the first REM,
// EQD or QNN, a group cut short by the end not whole; the same wherever a
// group falls against the sixteen bytes looked at in a step.
#include "obsimport/readers/isd/additional_section.h"

#include <gtest/gtest.h>

#include <string>

namespace obsimport {
namespace {

struct Found {
  int gf, ga1, ga3, gd2;
  std::size_t size;
};

Found find(const std::string& section) {
  const IsdSectionGroups g(section.data(), section.size());
  return {g.gf, g.ga[0], g.ga[2], g.gd[1], g.size};
}

TEST(AdditionalSection, GroupsAndTheEndOfTheSection) {
  struct Case {
    const char* section;
    Found expected;
  };
  const Case cases[] = {
      {"", {-1, -1, -1, -1, 0}},
      {"GF108991", {3, -1, -1, -1, 8}},
      {"GA1081GF108991GA1021", {9, 3, -1, -1, 20}},  // the first GA1 counts
      {"MA1GA3071GD2301", {-1, -1, 6, 12, 15}},
      {"GF1089REMGA1081", {3, -1, -1, -1, 6}},  // past REM: no section
      {"GA1EQDGF1QNN", {-1, 3, -1, -1, 3}},     // the first end marker
      {"QNNGF1", {-1, -1, -1, -1, 0}},
      {"GA7081GE1GF", {-1, -1, -1, -1, 11}},  // no such groups
      {"GF", {-1, -1, -1, -1, 2}},            // too short to be one
      {"GREM", {-1, -1, -1, -1, 1}},          // a G that begins no group
  };
  for (const Case& c : cases) {
    const Found f = find(c.section);
    EXPECT_EQ(f.gf, c.expected.gf) << c.section;
    EXPECT_EQ(f.ga1, c.expected.ga1) << c.section;
    EXPECT_EQ(f.ga3, c.expected.ga3) << c.section;
    EXPECT_EQ(f.gd2, c.expected.gd2) << c.section;
    EXPECT_EQ(f.size, c.expected.size) << c.section;
  }
}

TEST(AdditionalSection, AGroupIsFoundWhereverItFallsInTheSteps) {
  for (std::size_t pad = 0; pad < 40; ++pad) {
    const std::string section =
        std::string(pad, 'X') + "GF108991" + std::string(pad % 7, 'Y') + "REM" + "GA1081";
    const IsdSectionGroups g(section.data(), section.size());
    EXPECT_EQ(g.gf, int(pad + 3)) << pad;
    EXPECT_TRUE(g.whole(g.gf, 5)) << pad;
    EXPECT_EQ(g.size, pad + 8 + pad % 7) << pad;
    EXPECT_EQ(g.ga[0], -1) << pad;  // after the end
  }
  // A group at the very end, cut short.
  const std::string cut = std::string(30, 'X') + "GF108";
  const IsdSectionGroups g(cut.data(), cut.size());
  EXPECT_EQ(g.gf, 33);
  EXPECT_FALSE(g.whole(g.gf, 5));
  EXPECT_TRUE(g.whole(g.gf, 2));
}

}  // namespace
}  // namespace obsimport
