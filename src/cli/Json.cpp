/*
 * Builds JSON text piece by piece in one string. The methods that add a key or a value first pass
 * through separate(), which decides about the comma from first_, a stack with one flag per open
 * container, and from afterKey_, set between a key and its value. Begin and end calls must pair up
 * and each key needs a value next, as nothing here checks it.
 */
#include "cli/Json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace cli {

std::string Json::quote(std::string_view text) {
  std::string r = "\"";
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"': r += "\\\""; break;
      case '\\': r += "\\\\"; break;
      case '\n': r += "\\n"; break;
      case '\r': r += "\\r"; break;
      case '\t': r += "\\t"; break;
      default:
        // Tested on the unsigned value: where char is signed, the bytes of a UTF-8 letter are
        // negative and would pass for control characters.
        if (u < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", u);
          r += buf;
        } else {
          r += c;
        }
    }
  }
  r += '"';
  return r;
}

// In {"a":1,"b":2} key a finds its container's flag set and writes no comma, value 1 just clears
// afterKey_, and key b finds the flag cleared and writes the comma.
void Json::separate() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!first_.empty()) {
    if (!first_.back()) out_ += ',';
    first_.back() = false;
  }
}

Json& Json::beginObject() {
  separate();
  out_ += '{';
  first_.push_back(true);
  return *this;
}

Json& Json::endObject() {
  out_ += '}';
  first_.pop_back();
  return *this;
}

Json& Json::beginArray() {
  separate();
  out_ += '[';
  first_.push_back(true);
  return *this;
}

Json& Json::endArray() {
  out_ += ']';
  first_.pop_back();
  return *this;
}

Json& Json::key(std::string_view name) {
  separate();
  out_ += quote(name);
  out_ += ':';
  afterKey_ = true;
  return *this;
}

Json& Json::value(std::string_view text) {
  separate();
  out_ += quote(text);
  return *this;
}

Json& Json::value(bool b) {
  separate();
  out_ += b ? "true" : "false";
  return *this;
}

Json& Json::value(long long n) {
  separate();
  out_ += std::to_string(n);
  return *this;
}

Json& Json::number(double n) {
  // Must come before separate(), because null() calls it itself and a second call could add a
  // stray comma.
  if (!std::isfinite(n)) return null();
  separate();
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, n);
  // to_chars writes no terminating zero, so the length comes from written.ptr.
  out_.append(text, written.ptr);
  return *this;
}

Json& Json::null() {
  separate();
  out_ += "null";
  return *this;
}

Json& Json::strings(const std::vector<std::string>& items) {
  beginArray();
  for (const auto& s : items) value(s);
  return endArray();
}

}  // namespace cli
