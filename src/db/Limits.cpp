/*
 * Works out the waiting limits in force, afresh at every call of limits(): a usable environment
 * value wins, then the configured one, then the default. The configured values sit in atomics, so
 * they can be stored and read from different threads without a lock.
 */
#include "db/Limits.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/Environment.h"

namespace db {

namespace {

constexpr int kMostSeconds = 3600;

// 0 means not configured; it cannot clash with a real value, as those start at 1.
std::atomic<int> configuredConnect{0}, configuredLock{0}, configuredAnswer{0}, configuredRead{0};

bool acceptable(long long seconds) { return seconds >= 1 && seconds <= kMostSeconds; }

std::optional<int> secondsOf(const std::string& text) {
  // Four digits are enough for 3600 and keep std::stoll from overflowing; with digits only let
  // through, "-5" and "5s" are refused too.
  if (text.empty() || text.size() > 4) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  const long long n = std::stoll(text);
  if (!acceptable(n)) return std::nullopt;
  return static_cast<int>(n);
}

int chosen(const char* variable, const std::atomic<int>& configured, int fallback) {
  if (const auto value = platform::environmentVariable(variable))
    if (const auto seconds = secondsOf(*value)) return *seconds;
  const int fromFile = configured.load();
  return fromFile > 0 ? fromFile : fallback;
}

void store(std::atomic<int>& slot, const std::optional<int>& seconds) {
  // A missing or out-of-range value clears what an earlier call stored.
  slot = seconds && acceptable(*seconds) ? *seconds : 0;
}

}  // namespace

Limits limits() {
  Limits l;
  l.connectSeconds = chosen("PRELVANTO_CONNECT_TIMEOUT", configuredConnect, kDefaultLimits.connectSeconds);
  l.lockSeconds = chosen("PRELVANTO_LOCK_TIMEOUT", configuredLock, kDefaultLimits.lockSeconds);
  // Needs lockSeconds already set: with a lock limit of 20 and an answer limit of 15, the result
  // is 21.
  l.answerSeconds = std::max(chosen("PRELVANTO_ANSWER_TIMEOUT", configuredAnswer, kDefaultLimits.answerSeconds),
                             l.lockSeconds + 1);
  l.readSeconds = chosen("PRELVANTO_READ_TIMEOUT", configuredRead, kDefaultLimits.readSeconds);
  return l;
}

void setConfiguredLimits(const ConfiguredLimits& configured) {
  store(configuredConnect, configured.connectSeconds);
  store(configuredLock, configured.lockSeconds);
  store(configuredAnswer, configured.answerSeconds);
  store(configuredRead, configured.readSeconds);
}

}  // namespace db
