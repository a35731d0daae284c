#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "db/Database.h"
#include "platform/StopSignals.h"

int main(int argc, char** argv) {
  // SIGTERM and SIGINT end the command with every attachment closed: the
  // client's shutdown detaches them all (what was not committed is rolled
  // back), and the process ends with 128 + the signal's number.
  platform::takeStopSignals([](int signal) {
    db::Database::shutdownClient();
    std::_Exit(128 + signal);
  });
  const std::vector<std::string> args(argv + 1, argv + argc);
  return cli::runCommandLine(args, std::cout, std::cerr);
}
