#pragma once
// A "database server" on loopback that accepts every connection, reads
// what it is sent and never answers: the server that froze, or a wrong
// service on the port. For the tests of the waiting limits.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace dbtest {

class SilentServer {
 public:
  SilentServer();   // listening on a free port of 127.0.0.1
  ~SilentServer();  // closes every connection and the port
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  // "127.0.0.1/port:<path>"
  std::string databaseName(const std::string& path) const;
  // How many connections it has accepted.
  int accepted() const { return accepted_; }
  // How many of them the clients have not closed yet.
  int open() const { return open_; }

 private:
  void serve();

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> accepted_{0}, open_{0};
  std::vector<int> connections_;
  std::thread thread_;
};

}  // namespace dbtest
