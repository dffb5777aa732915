// Cross-check against real observations: every compressed file of the real/
// folder of the data folder named by WEATHEROBS_REAL_DATA (the folder that
// holds raw/ and real/) is expanded and compared with the card file of the
// same name, made independently. Skipped, saying why, without that folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "capture.h"
#include "recio/runtime.h"
#include "sfobex/flow.h"

namespace {

namespace fs = std::filesystem;

std::string contentsOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RealData, ExpansionMatchesTheIndependentCards) {
  const char* named = std::getenv("WEATHEROBS_REAL_DATA");
  if (named == nullptr || *named == '\0') {
    GTEST_SKIP()
        << "skipped: WEATHEROBS_REAL_DATA is not set (the data folder holding raw/ and real/)";
  }
  const fs::path dir = fs::path(named) / "real";
  if (!fs::is_directory(dir)) GTEST_SKIP() << "skipped: " << dir.string() << " is not a folder";
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const fs::path cmp = entry.path();
    fs::path crd = cmp;
    crd.replace_extension(".crd");
    if (cmp.extension() != ".cmp" || !fs::exists(crd)) continue;
    SCOPED_TRACE(cmp.filename().string());
    const fs::path cards = fs::path(testing::TempDir()) / (cmp.stem().string() + ".crd");
    fs::remove(cards);
    testing_support::RunSetup setup;
    setup.arguments = {cmp.string(), cards.string()};
    setup.input = "1\r\n";
    setup.written = {cards.string()};
    testing_support::Captured run = testing_support::runCaptured(
        [](recio::Runtime& runtime) { sfobex::runSfobex(runtime); }, setup);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.files[cards.string()] == contentsOf(crd)) << "cards differ from " << crd;
    ++compared;
  }
  if (compared == 0) GTEST_SKIP() << "no pair of .cmp and .crd files";
}

}  // namespace
