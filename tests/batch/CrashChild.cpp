// The prelvanto command line in a process of its own that the crash tests
// stop in the middle of a batch run. Options before the command's own:
//   --kill-at-commit N         the process kills itself (SIGKILL) right
//                              after its N-th commit that wrote
//   --kill-process-at-commit PID N   kills process PID (a database
//                              server) after its N-th commit and goes on
//   --disk-bytes B             the undo file takes B bytes, then the disk
//                              is full
//   --hold-after-commit N      waits (60 s at most) right after its N-th
//                              commit, so that a kill from outside at any
//                              time comes before the run's end
// At the end it prints "commits N" to standard error.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "cli/Commands.h"
#include "db/Transaction.h"
#include "platform/GrowingFile.h"

namespace {

long long commits = 0, killAt = -1, otherAt = -1, holdAt = -1;
pid_t other = 0;

void onCommit() {
  ++commits;
  if (commits == killAt) ::kill(::getpid(), SIGKILL);
  if (commits == holdAt) std::this_thread::sleep_for(std::chrono::seconds(60));
  if (commits == otherAt) {
    ::kill(other, SIGKILL);
    // The server is gone before the next statement is sent.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  while (!args.empty() && args[0].rfind("--", 0) == 0 && args[0] != "--help") {
    if (args[0] == "--kill-at-commit" && args.size() > 1) {
      killAt = std::stoll(args[1]);
      args.erase(args.begin(), args.begin() + 2);
    } else if (args[0] == "--kill-process-at-commit" && args.size() > 2) {
      other = static_cast<pid_t>(std::stol(args[1]));
      otherAt = std::stoll(args[2]);
      args.erase(args.begin(), args.begin() + 3);
    } else if (args[0] == "--hold-after-commit" && args.size() > 1) {
      holdAt = std::stoll(args[1]);
      args.erase(args.begin(), args.begin() + 2);
    } else if (args[0] == "--disk-bytes" && args.size() > 1) {
      platform::GrowingFile::limitWritesForTests(std::stoll(args[1]));
      args.erase(args.begin(), args.begin() + 2);
    } else {
      break;
    }
  }
  db::Transaction::setCommitObserverForTests(&onCommit);
  const int rc = cli::runCommandLine(args, std::cout, std::cerr);
  std::cerr << "commits " << commits << std::endl;
  return rc;
}
