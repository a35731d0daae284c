/*
 * Passes the arguments after the program's name to runCommandLine, whose result becomes the exit
 * code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "cli/Commands.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return cli::runCommandLine(args, std::cout, std::cerr);
}
