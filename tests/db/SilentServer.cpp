/*
 * One background thread polls the listener and the accepted sockets, counting connections and
 * discarding their bytes. Until the destructor has joined it, only that thread touches
 * connections_; callers read the atomic counters.
 */
#include "SilentServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "LoopbackSocket.h"

namespace dbtest {

SilentServer::SilentServer() {
  listener_ = listenOnLoopback(port_);
  thread_ = std::thread([this] { serve(); });
}

SilentServer::~SilentServer() {
  stop_ = true;
  // Joining first means the descriptors are closed only when serve() no longer uses them.
  thread_.join();
  for (int fd : connections_) ::close(fd);
  ::close(listener_);
}

std::string SilentServer::databaseName(const std::string& path) const {
  return "127.0.0.1/" + std::to_string(port_) + ":" + path;
}

void SilentServer::serve() {
  while (!stop_) {
    std::vector<pollfd> fds{{listener_, POLLIN, 0}};
    for (int fd : connections_) fds.push_back({fd, POLLIN, 0});
    // The 50 ms timeout lets the loop notice stop_ when no client is active.
    if (::poll(fds.data(), fds.size(), 50) <= 0) continue;
    if (fds[0].revents & POLLIN) {
      const int fd = ::accept(listener_, nullptr, nullptr);
      if (fd >= 0) {
        connections_.push_back(fd);
        ++accepted_;
        ++open_;
      }
    }
    // What the clients send is read and dropped; nothing is ever answered.
    // A client that went is closed here too.
    char buffer[4096];
    // Index 0 is the listener. A socket accepted in this pass is polled from the next one.
    for (std::size_t i = 1; i < fds.size(); ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      if (::read(fds[i].fd, buffer, sizeof buffer) > 0) continue;
      ::close(fds[i].fd);
      std::erase(connections_, fds[i].fd);
      --open_;
    }
  }
}

}  // namespace dbtest
