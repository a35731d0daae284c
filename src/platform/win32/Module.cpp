/*
 * Loads a library, looks up its exports and releases it again, and answers two questions about
 * code already in the process: which file holds an address, and how to keep that module loaded. A
 * Module owns at most one reference: open() drops the previous one first, symbol() needs a
 * successful open(), and close() may be called repeatedly. Failures of open() and symbol() leave
 * their text in error_.
 */
#include "platform/Module.h"

#include <utility>

#include "platform/SystemCalls.h"
#include "platform/win32/Wide.h"

namespace platform {

using win32::lastErrorText;
using win32::wide;

bool Module::open(const std::string& path) {
  close();
  // The running executable is loaded already: opening it by its own path
  // only takes a reference, which close() gives back.
  const std::string file = path.empty() ? system::runningExecutablePath() : path;
  // The error mode belongs to the whole process. It is changed only around the load, so that a
  // failure comes back as a code and not as a system box.
  const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE h = LoadLibraryW(wide(file).c_str());
  // The error text is taken before SetErrorMode runs again, as a later call could overwrite the
  // last error.
  error_ = h ? std::string() : lastErrorText();
  SetErrorMode(oldMode);
  handle_ = h;
  return h != nullptr;
}

void* Module::symbol(const std::string& name) {
  if (!handle_) {
    error_ = "module not open";
    return nullptr;
  }
  FARPROC address = GetProcAddress(static_cast<HMODULE>(handle_), name.c_str());
  error_ = address ? std::string() : lastErrorText();
  return reinterpret_cast<void*>(address);
}

void Module::close() {
  if (handle_) FreeLibrary(static_cast<HMODULE>(handle_));
  handle_ = nullptr;
}

std::string moduleFileContaining(const void* address) {
  HMODULE h = nullptr;
  // UNCHANGED_REFCOUNT takes no reference, so no FreeLibrary is owed here.
  if (!address || !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<LPCWSTR>(address), &h))
    return {};
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(h, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    // A result equal to the buffer size means the path was cut off. With 300 characters the first
    // call returns 260, the buffer grows to 520, and the second returns 300.
    if (n < buffer.size()) return win32::narrow(buffer.data(), n);
    if (buffer.size() >= 32768) return {};
    buffer.resize(buffer.size() * 2);
  }
}

// Pins the module that holds the address: it stays loaded until the process ends, however often
// FreeLibrary is called.
void keepModuleLoaded(const void* address) {
  HMODULE h = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                     static_cast<LPCWSTR>(address), &h);
}

}  // namespace platform
