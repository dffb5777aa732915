// Cross-check against real observations: every compressed file of the real/
// folder of the data folder named by WEATHEROBS_REAL_DATA (the folder that
// holds raw/ and real/) is expanded and compared with the card file of the
// same name, made independently. Skipped, saying why, without that folder.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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
    GTEST_SKIP() << "skipped: WEATHEROBS_REAL_DATA is not set (the data folder holding raw/ and real/)";
  }
  const fs::path dir = fs::path(named) / "real";
  if (!fs::is_directory(dir)) GTEST_SKIP() << "skipped: " << dir.string() << " is not a folder";
  const fs::path option = fs::path(testing::TempDir()) / "real_data_option";
  std::ofstream(option, std::ios::binary) << "1\r\n";
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const fs::path cmp = entry.path();
    fs::path crd = cmp;
    crd.replace_extension(".crd");
    if (cmp.extension() != ".cmp" || !fs::exists(crd)) continue;
    SCOPED_TRACE(cmp.filename().string());
    const fs::path cards = fs::path(testing::TempDir()) / (cmp.stem().string() + ".crd");
    fs::remove(cards);
    const int input = ::open(option.c_str(), O_RDONLY);
    const int output = ::open("/dev/null", O_WRONLY);
    recio::RunOptions options;
    options.arguments = {cmp.string(), cards.string()};
    options.input = input;
    options.output = output;
    const int status = recio::runProgram(std::move(options), [](recio::Runtime& runtime) {
      sfobex::runSfobex(runtime);
    });
    ::close(input);
    ::close(output);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(contentsOf(cards) == contentsOf(crd)) << "cards differ from " << crd;
    ++compared;
  }
  if (compared == 0) GTEST_SKIP() << "no pair of .cmp and .crd files";
}

}  // namespace
