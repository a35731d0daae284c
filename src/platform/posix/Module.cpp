/*
 * Loads shared modules and looks up their symbols through the dynamic loader, keeping the last
 * failure as text in error_.
 */
#include "platform/Module.h"

#include <dlfcn.h>

#include <utility>

namespace platform {

namespace {
std::string lastLoaderError(const char* fallback) {
  // dlerror also clears the message it returns, so it is read once.
  const char* text = dlerror();
  return text ? text : fallback;
}
}  // namespace

bool Module::open(const std::string& path) {
  close();
  // Drops any older message, so that a later one belongs to this dlopen.
  dlerror();
  // A null name opens the main program itself.
  handle_ = dlopen(path.empty() ? nullptr : path.c_str(), RTLD_NOW | RTLD_LOCAL);
  error_ = handle_ ? std::string() : lastLoaderError("cannot load module");
  return handle_ != nullptr;
}

void* Module::symbol(const std::string& name) {
  if (!handle_) {
    error_ = "module not open";
    return nullptr;
  }
  dlerror();
  void* address = dlsym(handle_, name.c_str());
  error_ = address ? std::string() : lastLoaderError("symbol not found");
  return address;
}

void Module::close() {
  if (handle_) dlclose(handle_);
  handle_ = nullptr;
}

std::string moduleFileContaining(const void* address) {
  Dl_info info{};
  if (!dladdr(address, &info) || !info.dli_fname) return {};
  return info.dli_fname;
}

void keepModuleLoaded(const void* address) {
  const std::string file = moduleFileContaining(address);
  // RTLD_NOLOAD finds only a module already loaded; RTLD_NODELETE then keeps it in memory through
  // later dlclose calls.
  if (!file.empty()) dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace platform
