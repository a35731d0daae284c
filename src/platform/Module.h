#pragma once
// A dynamically loaded module (shared library), closed when the object ends.
//
//   platform::Module host;
//   if (host.open("")) auto* f = host.symbol("SetLibOpen");
#include <string>

namespace platform {

class Module {
 public:
  Module() = default;
  ~Module();  // closes; never throws
  Module(Module&& other) noexcept;
  Module& operator=(Module&& other) noexcept;
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  // Loads the module at path (symbols resolved at once, kept local); an
  // empty path opens the running executable itself, whose exported symbols
  // are then found. Closes any module held before. Returns false on failure
  // with the loader's text in errorText(): on Windows a Portuguese clause
  // without a full stop ("o arquivo não é uma biblioteca do Windows de 32
  // bits"), on POSIX dlerror()'s text.
  bool open(const std::string& path);
  bool isOpen() const { return handle_ != nullptr; }
  // The address of an exported symbol, or nullptr (errorText() then says
  // why). Not an error to ask a closed module: gives nullptr.
  void* symbol(const std::string& name);
  void close();
  const std::string& errorText() const { return error_; }

 private:
  void* handle_ = nullptr;
  std::string error_;
};

// The path of the module (executable or library) whose code or data holds
// `address`; "" when none does. Never throws.
std::string moduleFileContaining(const void* address);
// Keeps the module holding `address` loaded until the process ends, even
// when whoever loaded it unloads it. Never throws.
void keepModuleLoaded(const void* address);

}  // namespace platform
