#include "platform/TextFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Cp1252.h"

namespace platform {

bool appendText(const std::string& path, const std::string& utf8Text) {
  std::string text;
  text.reserve(utf8Text.size() + 16);
  for (size_t i = 0; i < utf8Text.size(); ++i) {
    const char c = utf8Text[i];
    if (c == '\r' || c == '\n') {
      text += "\r\n";
      if (c == '\r' && i + 1 < utf8Text.size() && utf8Text[i + 1] == '\n') ++i;
    } else {
      text += c;
    }
  }
  const std::string data = utf8ToCp1252(text);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = true;
  size_t done = 0;
  while (ok && done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  return ::close(fd) == 0 && ok;
}

bool appendCp1252Lines(const std::string& path, const std::vector<std::string>& utf8Lines) {
  std::string text;
  for (const std::string& line : utf8Lines) text += line + "\n";
  return appendText(path, text);
}

}  // namespace platform
