/*
 * Maps stores, the support database and the waiting limits to keys of the ini file, opening the
 * file anew on each call. Readers use the file beside the executable, while the setters write to
 * the file the caller names.
 */
#include "stores/DbConfig.h"

#include <optional>
#include <stdexcept>

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "stores/StoreRegistry.h"

namespace stores {

namespace {

constexpr const char* kSection = "DB";
constexpr const char* kLimitsSection = "Limits";

std::string iniKeyOf(int index) {
  // Checked before kStores is indexed; in the setter the exception comes before anything is
  // written.
  if (index < 0 || index >= kStoreCount) throw std::out_of_range("store index");
  return std::string(kStores[index].iniKey);
}

}  // namespace

std::string dbConfigFile() { return platform::executableFolder() + "dbconfig.ini"; }

std::string configuredStorePath(int index) {
  return platform::IniFile(dbConfigFile()).readString(kSection, iniKeyOf(index), defaultStorePath(index));
}

std::string configuredSupportPath() {
  return platform::IniFile(dbConfigFile()).readString(kSection, std::string(kSupportIniKey), defaultSupportPath());
}

db::ConfiguredLimits configuredLimits() {
  const platform::IniFile ini(dbConfigFile());
  auto seconds = [&](const char* key) -> std::optional<int> {
    const int n = ini.readInteger(kLimitsSection, key, 0);
    // Zero and negative values count as not set, like a missing key: 15 gives 15 seconds, 0 or -5
    // gives none.
    return n > 0 ? std::optional<int>(n) : std::nullopt;
  };
  // Values are matched to the fields of ConfiguredLimits by position, so this order must follow
  // the struct's.
  return {seconds("ConnectTimeout"), seconds("LockTimeout"), seconds("AnswerTimeout"), seconds("ReadTimeout")};
}

void setConfiguredStorePath(const std::string& file, int index, const std::string& path) {
  platform::IniFile(file).writeString(kSection, iniKeyOf(index), path);
}

void setConfiguredSupportPath(const std::string& file, const std::string& path) {
  platform::IniFile(file).writeString(kSection, std::string(kSupportIniKey), path);
}

}  // namespace stores
