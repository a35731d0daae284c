#pragma once
// Inside db/ only: a call that blocks on the network, given a time limit.
// While a Deadline lives, `onExpiry` runs on a thread of the database layer
// of its own once the time is up (it cuts the attachment the blocked call
// waits on, which makes the call fail); a Deadline destroyed first disarms
// it, and waits for an expiry already running. One thread serves every
// deadline of the process; it is started at the first one and ends with the
// program, or with the library that holds it when that is unloaded.
#include <chrono>
#include <cstdint>
#include <functional>

namespace db {

class Deadline {
 public:
  Deadline(std::chrono::milliseconds after, std::function<void()> onExpiry);
  ~Deadline();
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;

  // Whether onExpiry ran (the call had to be cut). Read after the call.
  bool expired() const;

 private:
  std::uint64_t id_;
};

}  // namespace db
