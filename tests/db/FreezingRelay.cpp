/*
 * Carries bytes between clients and a server on loopback from one background thread, which polls
 * the listener and both ends of the accepted connections. Once frozen_ is set, that thread still
 * reads but forwards nothing. pairs_ has no lock because it belongs to the thread until the
 * destructor has joined it; the flags and counters shared with other threads are atomic.
 */
#include "FreezingRelay.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "LoopbackSocket.h"

namespace dbtest {

FreezingRelay::FreezingRelay(int serverPort) : serverPort_(serverPort) {
  listener_ = listenOnLoopback(port_);
  thread_ = std::thread([this] { run(); });
}

FreezingRelay::~FreezingRelay() {
  stop_ = true;
  thread_.join();
  for (const Pair& p : pairs_) {
    ::close(p.client);
    if (p.server >= 0) ::close(p.server);
  }
  ::close(listener_);
}

std::string FreezingRelay::databaseName(const std::string& path) const {
  return "127.0.0.1/" + std::to_string(port_) + ":" + path;
}

int FreezingRelay::portOf(const std::string& databaseName) {
  const auto slash = databaseName.find('/');
  // For host/3051:/x.fdb the slash is at 4 and the colon at 9, so 9 - 4 - 1 = 4 characters are
  // taken from 5.
  return std::stoi(databaseName.substr(slash + 1, databaseName.find(':') - slash - 1));
}

void FreezingRelay::run() {
  char buffer[65536];
  while (!stop_) {
    std::vector<pollfd> fds{{listener_, POLLIN, 0}};
    for (const Pair& p : pairs_) {
      fds.push_back({p.client, POLLIN, 0});
      fds.push_back({p.server, p.server >= 0 ? short(POLLIN) : short(0), 0});
    }
    if (::poll(fds.data(), fds.size(), 50) <= 0) continue;
    if (fds[0].revents & POLLIN) {
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client >= 0) {
        pairs_.push_back({client, frozen_ ? -1 : connectToLoopback(serverPort_)});
        ++accepted_;
      }
    }
    std::vector<std::size_t> closing;
    // A connection accepted in this round is in pairs_ but not in fds: 5 entries mean the listener
    // and (5 - 1) / 2 = 2 pairs.
    const std::size_t known = (fds.size() - 1) / 2;
    for (std::size_t i = 0; i < known; ++i) {
      const Pair& p = pairs_[i];
      for (const bool fromClient : {true, false}) {
        const pollfd& f = fds[1 + i * 2 + (fromClient ? 0 : 1)];
        if (!(f.revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const ssize_t n = ::read(f.fd, buffer, sizeof buffer);
        if (n <= 0) {
          closing.push_back(i);
          break;
        }
        if (frozen_) {
          if (fromClient) swallowed_ += n;
          continue;
        }
        const int to = fromClient ? p.server : p.client;
        if (to >= 0) (void)!::write(to, buffer, static_cast<std::size_t>(n));
      }
    }
    // From the highest index down, so that erasing leaves the lower ones valid.
    for (auto it = closing.rbegin(); it != closing.rend(); ++it) {
      ::close(pairs_[*it].client);
      if (pairs_[*it].server >= 0) ::close(pairs_[*it].server);
      pairs_.erase(pairs_.begin() + static_cast<long>(*it));
    }
  }
}

}  // namespace dbtest
