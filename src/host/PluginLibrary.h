#pragma once
// One plug-in library of the host's plug-ins folder, loaded with dlopen and
// read through the plug-in interface (plugin/PluginInterface.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Module.h"

namespace host {

// What CallProc is given; texts are UTF-8 here and Windows-1252 at the
// boundary.
struct CallProcArgs {
  std::string caption;
  void* owner = nullptr;  // the host's QWidget*
  std::int32_t libraryId = 0;
  std::string database;
  std::string user;
  std::string password;
};

class PluginLibrary {
 public:
  // Loads the library at path and reads its four small exports. Returns
  // nullptr, with the reason in `why`, for a file that does not load or
  // lacks one of the five exports: such a library is skipped, not fatal.
  static std::unique_ptr<PluginLibrary> load(const std::string& path, std::string& why);

  const std::string& path() const { return path_; }
  std::string fileName() const;
  const std::string& category() const { return category_; }        // UTF-8
  const std::string& description() const { return description_; }  // UTF-8
  std::int32_t categoryIcon() const { return categoryIcon_; }
  std::int32_t selectIcon() const { return selectIcon_; }

  // Calls the library's CallProc. Whatever the plug-in does with errors is
  // its own; this never throws.
  void callProc(const CallProcArgs& args) const;

 private:
  PluginLibrary() = default;
  platform::Module module_;
  std::string path_, category_, description_;
  std::int32_t categoryIcon_ = 0, selectIcon_ = 0;
  void* callProc_ = nullptr;
};

// Every plug-in library ("lib*.so") of a folder in file-name order; those
// that fail to load are reported in `skipped` ("file: reason").
std::vector<std::unique_ptr<PluginLibrary>> loadPlugins(const std::string& folder,
                                                        std::vector<std::string>& skipped);

}  // namespace host
