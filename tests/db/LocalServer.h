#pragma once
// A private Firebird server on loopback for the tests that go through a
// server: its own configuration, security database and lock folder in a
// temporary folder, SYSDBA with a password made up for the run (held in
// memory only, never printed or written to a file).
#include <sys/types.h>

#include <string>
#include <vector>

namespace dbtest {

class LocalServer {
 public:
  // Prepares the folder and the security database; starts. Without wire
  // encryption the server refuses none and the client sends in the clear
  // (for a test that looks at the packets).
  explicit LocalServer(bool wireEncryption = true);
  ~LocalServer();  // stops the server and removes the folder
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  // Why the server cannot run here (no server program, no isql-fb), or "".
  static std::string unavailableReason();

  bool running() const { return pid_ > 0; }
  pid_t processId() const { return pid_; }  // 0 when stopped
  void start();
  void stop();
  // "127.0.0.1/port:<folder>/<file>"
  std::string databaseName(const std::string& fileName) const;
  // "127.0.0.1/port:<path>": a database file elsewhere, opened by the server.
  std::string remoteName(const std::string& path) const;
  std::vector<std::string> params() const;
  const std::string& password() const { return password_; }

 private:
  std::string folder_;
  std::string password_;
  int port_ = 0;
  pid_t pid_ = 0;
};

}  // namespace dbtest
