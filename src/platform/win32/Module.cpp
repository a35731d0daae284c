#include "platform/Module.h"

#include <utility>

#include "platform/SystemCalls.h"
#include "platform/win32/Wide.h"

namespace platform {

using win32::wide;

namespace {

// The loader's failure as a clause of a Portuguese sentence (no capital, no
// full stop): the user reads it in the box. The common failures have texts
// of their own; any other is the system's text, its inserts filled and its
// full stop dropped, with the error's number.
std::string loaderFailure(DWORD code, const std::string& file) {
  switch (code) {
    case ERROR_MOD_NOT_FOUND:
      return "o arquivo, ou uma biblioteca de que ele precisa, não foi encontrado";
    case ERROR_BAD_EXE_FORMAT:
      return "o arquivo não é uma biblioteca do Windows de " + std::to_string(8 * sizeof(void*)) + " bits";
    case ERROR_ACCESS_DENIED:
      return "o acesso ao arquivo foi negado";
    case ERROR_DLL_INIT_FAILED:
      return "a biblioteca falhou ao iniciar";
    default: break;
  }
  std::string text = win32::errorText(code);
  for (std::size_t at; (at = text.find("%1")) != std::string::npos;) text.replace(at, 2, file);
  while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
  return text + " (erro " + std::to_string(code) + ")";
}

}  // namespace

bool Module::open(const std::string& path) {
  close();
  // The running executable is loaded already: opening it by its own path
  // only takes a reference, which close() gives back.
  const std::string file = path.empty() ? system::runningExecutablePath() : path;
  const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  // A library named with its folder finds the libraries it needs in that
  // folder first (a Firebird client beside its msvcp and vcruntime DLLs).
  const bool withFolder = file.find_first_of("\\/") != std::string::npos;
  HMODULE h = LoadLibraryExW(wide(file).c_str(), nullptr, withFolder ? LOAD_WITH_ALTERED_SEARCH_PATH : 0);
  error_ = h ? std::string() : loaderFailure(GetLastError(), file);
  SetErrorMode(oldMode);
  handle_ = h;
  return h != nullptr;
}

void* Module::symbol(const std::string& name) {
  if (!handle_) {
    error_ = "a biblioteca não está carregada";
    return nullptr;
  }
  FARPROC address = GetProcAddress(static_cast<HMODULE>(handle_), name.c_str());
  const DWORD code = GetLastError();
  error_ = address                         ? std::string()
           : code == ERROR_PROC_NOT_FOUND ? "a função " + name + " não existe na biblioteca"
                                          : loaderFailure(code, name);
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
