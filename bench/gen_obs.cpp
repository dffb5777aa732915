// Writes a large observation file for the benchmarks.
//
//   gen_obs cards|compressed|gaps|blank-tens N FILE
//
// N hourly records of one station (see obs_gen.h), the same bytes on every
// run: cards of 79 columns, compressed records of 28, each with CR LF;
// `gaps` are compressed records with every tenth wind speed missing,
// `blank-tens` cards with a blank in column 41.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "obs_gen.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: gen_obs cards|compressed|gaps|blank-tens N FILE\n", stderr);
    return 2;
  }
  using bench_support::Kind;
  const std::string_view kindName = argv[1];
  Kind kind;
  if (kindName == "cards")
    kind = Kind::Cards;
  else if (kindName == "compressed")
    kind = Kind::Compressed;
  else if (kindName == "gaps")
    kind = Kind::CompressedGaps;
  else if (kindName == "blank-tens")
    kind = Kind::BlankTensCards;
  else {
    std::fputs("gen_obs: the kind is cards, compressed, gaps or blank-tens\n", stderr);
    return 2;
  }
  char* end = nullptr;
  const unsigned long long n = std::strtoull(argv[2], &end, 10);
  if (end == argv[2] || *end != '\0') {
    std::fputs("gen_obs: N is a number of records\n", stderr);
    return 2;
  }
  std::FILE* f = std::fopen(argv[3], "wb");
  if (f == nullptr) {
    std::perror(argv[3]);
    return 1;
  }
  const bool ok = bench_support::generate(f, kind, n);
  if (std::fclose(f) != 0 || !ok) {
    std::perror(argv[3]);
    return 1;
  }
  return 0;
}
