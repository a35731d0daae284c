#pragma once
// What the shared test sources use of POSIX, for the Windows database
// suites (their build includes it into every source): setenv() and
// unsetenv() over the C run-time library's _putenv_s (the environment that
// getenv() and the Firebird client read), and lstat() as stat() (Windows
// has no symbolic links the tests make).
#include <stdlib.h>
#include <sys/stat.h>

inline int setenv(const char* name, const char* value, int overwrite) {
  if (!overwrite && getenv(name)) return 0;
  return _putenv_s(name, value) == 0 ? 0 : -1;
}

inline int unsetenv(const char* name) { return _putenv_s(name, "") == 0 ? 0 : -1; }

inline int lstat(const char* path, struct stat* st) { return stat(path, st); }
