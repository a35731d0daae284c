/*
 * Implements the system calls for Linux and similar systems: the executable's path from /proc,
 * local time, code page conversion through iconv, and the terminal bell.
 */
#include "platform/SystemCalls.h"

#include <errno.h>
#include <iconv.h>
#include <time.h>
#include <unistd.h>

namespace platform::system {

std::string runningExecutablePath() {
  std::string buffer(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  // readlink cuts a long path silently, so a result that fills all 4096 bytes counts as not found.
  if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) return {};
  buffer.resize(static_cast<size_t>(n));
  return buffer;
}

std::tm localCalendarTime(std::time_t t) {
  std::tm tm{};
  ::localtime_r(&t, &tm);
  return tm;
}

bool codePageToUtf8(int codePage, std::string_view bytes, std::string& out) {
  // Other numbers become names such as "CP1250" for 1250.
  const std::string name = codePage == 10000 || codePage == 32768 ? "MACINTOSH" : "CP" + std::to_string(codePage);
  iconv_t cd = ::iconv_open("UTF-8", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char buf[1024];
  while (inLeft > 0) {
    char* o = buf;
    std::size_t oLeft = sizeof buf;
    const std::size_t rc = ::iconv(cd, &in, &inLeft, &o, &oLeft);
    out.append(buf, static_cast<std::size_t>(o - buf));
    // E2BIG only means that buf is full; its content is already appended and the next round goes
    // on from in. Other errors skip one byte, so the loop always moves forward.
    if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
      out += "\xEF\xBF\xBD";  // a byte the code page does not define
      ++in;
      --inLeft;
    }
  }
  ::iconv_close(cd);
  return true;
}

void beep() {
  if (::isatty(STDERR_FILENO)) {
    const ssize_t written = ::write(STDERR_FILENO, "\a", 1);
    (void)written;
  }
}

}  // namespace platform::system
