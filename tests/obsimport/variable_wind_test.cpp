// What a run makes of an hour whose wind direction varies, under each
// --variable-wind choice with and without --drop-incomplete-wind, read by
// one thread line by line and by several in blocks: the hours written,
// their wind columns and the summary's counts of the winds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "captured_import.h"
#include "isd_sample.h"
#include "obsimport/importer.h"
#include "scratch.h"

namespace obsimport {
namespace {

// One report an hour, hour h at h:00, with the wind of columns 61-70.
const char* const kWinds[] = {
    "1901N00711",  // 00 directional
    "9999C00001",  // 01 calm
    "2701V00311",  // 02 variable
    "9999N00311",  // 03 direction 999 with a speed: variable
    "1903N00711",  // 04 speed, the direction erroneous
    "2701N99999",  // 05 direction, the speed missing
    "9999C99999",  // 06 no wind
};

struct Expected {
  VariableWind choice;
  bool dropIncomplete;
  std::vector<std::string> written;  // hour and wind columns of each record
  std::uint64_t droppedVariable, droppedIncomplete, variable, speedWithoutDirection;
};

TEST(VariableWindTest, EachChoiceWithAndWithoutDroppingIncompleteWinds) {
  testing_support::ScratchDir dir;
  std::string file;
  for (int h = 0; h < 7; ++h) {
    const std::string hhmm = std::string{'0', char('0' + h), '0', '0'};
    file += with(with(kLine, 24, hhmm), 61, kWinds[h]) + "\n";
  }
  testing_support::writeFile(dir / "in.isd", file);

  const std::string directional = "0019014", calm = "0100000", speedOnly = "04  014",
                    directionOnly = "0527   ", none = "06     ";
  const Expected cases[] = {
      {VariableWind::Drop, false, {directional, calm, speedOnly, directionOnly, none}, 2, 0, 0, 1},
      {VariableWind::Calm,
       false,
       {directional, calm, "0200000", "0300000", speedOnly, directionOnly, none},
       0,
       0,
       2,
       1},
      {VariableWind::Blank,
       false,
       {directional, calm, "02  006", "03  006", speedOnly, directionOnly, none},
       0,
       0,
       2,
       3},
      {VariableWind::Drop, true, {directional, calm, none}, 2, 2, 0, 0},
      {VariableWind::Calm, true, {directional, calm, "0200000", "0300000", none}, 0, 2, 2, 0},
      {VariableWind::Blank, true, {directional, calm, none}, 0, 4, 0, 0},
  };
  for (const Expected& e : cases) {
    for (const bool fastPaths : {false, true}) {
      SCOPED_TRACE(testing::Message() << "choice " << int(e.choice) << ", drop incomplete "
                                      << e.dropIncomplete << ", fast paths " << fastPaths);
      ImportOptions options;
      options.inputs = {dir / "in.isd"};
      options.output = dir / "out.cmp";
      options.variableWind = e.choice;
      options.dropIncompleteWind = e.dropIncomplete;
      options.parallel.threads = 3;
      options.parallel.blockSize = 200;
      testing_support::RunSetup setup;
      setup.fastPaths = fastPaths;
      setup.written = {options.output};
      Counts c;
      testing_support::Captured run = runImportCaptured(options, setup, &c);
      ASSERT_EQ(run.status, 0);
      const std::string out = run.files[options.output];
      std::vector<std::string> written;
      for (std::size_t at = 0; at + 30 <= out.size(); at += 30)
        written.push_back(out.substr(at + 11, 2) + out.substr(at + 16, 5));
      EXPECT_EQ(written, e.written);
      EXPECT_EQ(c.droppedVariableWind, e.droppedVariable);
      EXPECT_EQ(c.droppedIncompleteWind, e.droppedIncomplete);
      EXPECT_EQ(c.hoursWritten, e.written.size());
      EXPECT_EQ(c.wind(WindKind::Variable), e.variable);
      EXPECT_EQ(c.speedWithoutDirection, e.speedWithoutDirection);
      EXPECT_EQ(c.wind(WindKind::Directional), 1u);
      EXPECT_EQ(c.wind(WindKind::Calm), 1u);
      EXPECT_EQ(c.wind(WindKind::Missing), 1u);
      EXPECT_EQ(c.wind(WindKind::SpeedOnly), e.dropIncomplete ? 0u : 1u);
      EXPECT_EQ(c.wind(WindKind::DirectionOnly), e.dropIncomplete ? 0u : 1u);
      EXPECT_EQ(c.directionWithoutSpeed, e.dropIncomplete ? 0u : 1u);
    }
  }
}

}  // namespace
}  // namespace obsimport
