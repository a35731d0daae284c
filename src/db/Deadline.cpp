#include "db/Deadline.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace db {

namespace {

using Clock = std::chrono::steady_clock;

class Watch {
 public:
  ~Watch() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  std::uint64_t arm(Clock::time_point when, std::function<void()> onExpiry) {
    std::lock_guard lock(mutex_);
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    const std::uint64_t id = ++lastId_;
    armed_.emplace(id, Entry{when, std::move(onExpiry)});
    // The thread already wakes before this one is due: no need to wake it
    // now (a call of the client is armed and disarmed many times a second).
    if (when < wakeAt_) changed_.notify_all();
    return id;
  }

  void disarm(std::uint64_t id) {
    std::unique_lock lock(mutex_);
    armed_.erase(id);
    // An expiry of this deadline already running finishes first: what it
    // cuts is still there.
    changed_.wait(lock, [&] { return running_ != id; });
  }

  bool expired(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    return expired_.count(id) != 0;
  }

  void forget(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    expired_.erase(id);
  }

 private:
  struct Entry {
    Clock::time_point when;
    std::function<void()> onExpiry;
  };

  void run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
      auto next = armed_.end();
      for (auto it = armed_.begin(); it != armed_.end(); ++it)
        if (next == armed_.end() || it->second.when < next->second.when) next = it;
      if (next == armed_.end()) {
        wakeAt_ = Clock::time_point::max();
        changed_.wait(lock);
        continue;
      }
      // A copy: while this waits, disarm() may erase the entry.
      const Clock::time_point when = next->second.when;
      if (Clock::now() < when) {
        wakeAt_ = when;
        changed_.wait_until(lock, when);
        wakeAt_ = Clock::time_point::min();
        continue;
      }
      const std::uint64_t id = next->first;
      std::function<void()> onExpiry = std::move(next->second.onExpiry);
      armed_.erase(next);
      expired_.insert(id);
      running_ = id;
      lock.unlock();
      try {
        onExpiry();
      } catch (...) {
      }
      lock.lock();
      running_ = 0;
      changed_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::uint64_t, Entry> armed_;
  std::set<std::uint64_t> expired_;
  std::uint64_t lastId_ = 0;
  std::uint64_t running_ = 0;
  // When the thread wakes next on its own: max() while it waits for a first
  // deadline, min() while it is awake (it looks at every deadline then).
  Clock::time_point wakeAt_ = Clock::time_point::min();
  bool stop_ = false;
  std::thread thread_;
};

Watch& watch() {
  static Watch instance;
  return instance;
}

}  // namespace

Deadline::Deadline(std::chrono::milliseconds after, std::function<void()> onExpiry)
    : id_(watch().arm(Clock::now() + after, std::move(onExpiry))) {}

Deadline::~Deadline() {
  watch().disarm(id_);
  watch().forget(id_);
}

bool Deadline::expired() const { return watch().expired(id_); }

}  // namespace db
