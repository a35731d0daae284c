#pragma once
// The calling thread's character classification (LC_CTYPE) made UTF-8 for
// as long as an object of this class lives, whatever the process's locale;
// the process's locale and every other thread's are left as they are. For
// calls into libraries that convert text by the calling thread's locale.
// Nothing on Windows, where no such conversion depends on a thread's locale.
namespace platform {

class Utf8ThreadLocale {
 public:
  // Where the system has no UTF-8 locale, the thread's stays as it was.
  Utf8ThreadLocale();
  ~Utf8ThreadLocale();
  Utf8ThreadLocale(const Utf8ThreadLocale&) = delete;
  Utf8ThreadLocale& operator=(const Utf8ThreadLocale&) = delete;

 private:
  void* previous_ = nullptr;
};

}  // namespace platform
