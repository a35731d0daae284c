#pragma once
// A relay on loopback in front of a Firebird server: it passes everything
// both ways until frozen; from then on it reads what either side sends and
// passes nothing on, the connections kept open, and new connections are
// taken and never answered. To the client it is a server that gave the
// attachment and then stopped answering in the middle of a call (it froze,
// or the network went without a word).
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace dbtest {

class FreezingRelay {
 public:
  explicit FreezingRelay(int serverPort);  // listening on a free port of 127.0.0.1
  ~FreezingRelay();                        // closes every connection and the port
  FreezingRelay(const FreezingRelay&) = delete;
  FreezingRelay& operator=(const FreezingRelay&) = delete;

  // "127.0.0.1/port:<path>", the database `path` of the server, through the relay.
  std::string databaseName(const std::string& path) const;
  void freeze() { frozen_ = true; }
  // How many bytes it has taken from clients while frozen.
  long long swallowed() const { return swallowed_; }
  // How many connections it has taken.
  int accepted() const { return accepted_; }

  // The port of a name "host/port:path".
  static int portOf(const std::string& databaseName);

 private:
  struct Pair {
    int client, server;  // server is -1 for a connection taken while frozen
  };
  void run();

  int serverPort_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false}, frozen_{false};
  std::atomic<long long> swallowed_{0};
  std::atomic<int> accepted_{0};
  std::vector<Pair> pairs_;
  std::thread thread_;
};

}  // namespace dbtest
