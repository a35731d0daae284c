/*
 * Bounds one client call on a server's attachment and remembers which databases went silent. When
 * the deadline runs out, its callback cuts the attachment and stores the time and limit in a
 * process-wide map, under its mutex. refuseWhileRecentlySilent reads that map and throws while the
 * entry is fresh.
 */
#include "db/AnswerLimit.h"

#include <chrono>
#include <map>
#include <mutex>
#include <string>

#include "db/Attachment.h"
#include "db/Limits.h"

namespace db {

namespace {

using Clock = std::chrono::steady_clock;

// When a server last let a call run out the answer limit, by database name.
struct Silences {
  std::mutex mutex;
  std::map<std::string, std::pair<Clock::time_point, int>> last;  // when, the limit then
};

Silences& silences() {
  static Silences instance;
  return instance;
}

}  // namespace

AnswerLimit::AnswerLimit(Attachment& attachment) : attachment_(attachment) {
  if (!attachment.remote() || attachment.wasCut()) return;
  seconds_ = limits().answerSeconds;
  Attachment* const cut = &attachment;
  const int seconds = seconds_;
  // The cut comes before the lock, so the blocked call is released without waiting for the map.
  deadline_.emplace(std::chrono::seconds(seconds_), [cut, seconds] {
    cut->cut();
    Silences& s = silences();
    std::lock_guard lock(s.mutex);
    s.last[cut->databaseName()] = {Clock::now(), seconds};
  });
}

void refuseWhileRecentlySilent(const std::string& databaseName) {
  Silences& s = silences();
  std::lock_guard lock(s.mutex);
  const auto it = s.last.find(databaseName);
  if (it == s.last.end()) return;
  const auto [when, seconds] = it->second;
  // With a limit of 30, a check 12 seconds after the cut throws; one at 30 seconds erases the
  // entry and returns.
  if (Clock::now() - when < std::chrono::seconds(seconds)) throw noAnswerError(databaseName, seconds);
  s.last.erase(it);
}

DbError AnswerLimit::noAnswer() const { return noAnswerError(attachment_.databaseName(), seconds_); }

DbError noAnswerError(const std::string& databaseName, int seconds) {
  return DbError("O servidor do banco de dados " + databaseName + " não respondeu em " + std::to_string(seconds) +
                 " segundos.");
}

}  // namespace db
