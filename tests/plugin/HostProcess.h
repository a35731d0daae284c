#pragma once
// A host of the suite's own (the C host, the Qt host) run as a child
// process: its standard input and output through pipes, its standard error
// into a file, and what the tests look at around it.
#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace plugintest {

class HostProcess {
 public:
  // Starts args[0] in `folder` with the test's environment, FIREBIRD left
  // out, and `env` added.
  HostProcess(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
              const std::string& folder, const std::string& errFile);
  ~HostProcess();
  HostProcess(const HostProcess&) = delete;
  HostProcess& operator=(const HostProcess&) = delete;

  // Reads "name=value" lines into `values` up to the line `until`; false at
  // the end of the output.
  bool readUntil(const std::string& until);
  // Reads lines up to one that contains `text`; false at the end.
  bool readUntilContaining(const std::string& text);
  // Writes one line to the host's standard input.
  void goOn();
  void say(const std::string& line);
  // Closes the host's input and waits for it: its exit code, or -1 when a
  // signal ended it.
  int exitCode();
  // Waits for the host with its input still open, at most `limit`: its
  // exit code, -1 when a signal ended it, -2 when it was still running (it
  // is then killed).
  int waitForExit(std::chrono::seconds limit);
  pid_t processId() const { return pid_; }

  std::map<std::string, std::string> values;

 private:
  pid_t pid_ = 0;
  FILE* input_ = nullptr;
  FILE* output_ = nullptr;
};

std::string readFile(const std::filesystem::path& path);
std::vector<std::string> lines(const std::string& text);
std::size_t count(const std::string& text, const std::string& what);

// Attachments of `user` to a database, counted through `params`.
long long attachmentsOf(const std::string& database, const std::vector<std::string>& params,
                        const std::string& user);

}  // namespace plugintest
