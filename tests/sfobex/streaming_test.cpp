// The expansion streams: a file ten times longer costs no more allocations,
// so memory stays the same whatever the size of the compressed file.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <new>
#include <string>

#include "capture.h"
#include "recio/runtime.h"
#include "sfobex/flow.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

// Under AddressSanitizer the allocator is the sanitizer's own, so allocations
// are counted only in the plain builds.
#if defined(__SANITIZE_ADDRESS__)
#define COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef COUNTS_ALLOCATIONS
#define COUNTS_ALLOCATIONS 1
#endif

#if COUNTS_ALLOCATIONS
void* operator new(std::size_t n) {
  ++allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#endif

namespace {

std::string writeCompressedFile(const std::string& name, int records) {
  const std::string path = testing::TempDir() + name;
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < records; ++i) {
    const int hour = i % 24;
    const int day = 1 + (i / 24) % 28;
    char line[40];
    // Every kind of field: a starred opaque cover, a negative temperature,
    // an overpunched speed and a missing wind now and then.
    std::snprintf(line, sizeof line, "12345850%d%02d%02d%s%s%s%s%s  \r\n", 1 + i % 9, day, hour,
                  i % 3 ? "---" : "050", i % 5 ? "27" : "  ",
                  i % 5 ? (i % 7 ? "012" : "157") : "   ", i % 2 ? "-05" : " 72",
                  i % 4 ? "10" : " 3");
    out << line;
  }
  return path;
}

// Allocations made by one whole run of the expansion.
long allocationsOfExpansion(int records) {
  const std::string in =
      writeCompressedFile("streaming_" + std::to_string(records) + ".cmp", records);
  const std::string cards = testing::TempDir() + "streaming_" + std::to_string(records) + ".crd";
  std::remove(cards.c_str());
  testing_support::RunSetup setup;
  setup.arguments = {in, cards};
  setup.input = "1\r\n";
  const std::function<void(recio::Runtime&)> program = [](recio::Runtime& runtime) {
    sfobex::runSfobex(runtime);
  };
  // What the harness allocates itself is the same for any number of records.
  const long before = allocations.load();
  const int status = testing_support::runCaptured(program, setup).status;
  const long used = allocations.load() - before;
  EXPECT_EQ(status, 0);
  std::ifstream written(cards, std::ios::binary | std::ios::ate);
  EXPECT_EQ(static_cast<long>(written.tellg()), 81L * records);
  return used;
}

TEST(Expansion, AllocatesNothingPerRecord) {
  if (!COUNTS_ALLOCATIONS) GTEST_SKIP() << "allocations are the sanitizer's here";
  const long small = allocationsOfExpansion(500);
  const long large = allocationsOfExpansion(5000);
  EXPECT_EQ(small, large);
}

}  // namespace
