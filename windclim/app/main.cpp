// windclim: the wind climate of a station from its hourly winds.
#include <iostream>

#include "windclim/app/options.h"
#include "windclim/app/run.h"

int main(int argc, char** argv) {
  const windclim::CommandLine command =
      windclim::parseCommandLine(argc, argv, std::cout, std::cerr);
  if (command.exitStatus) return *command.exitStatus;
  return windclim::runWindclim(command.options, std::cerr);
}
