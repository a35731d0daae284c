/*
 * Finds stores whose configured paths lead to the same database and words a warning about them.
 * Paths are compared in a normalised form, but the warning shows the first store's path as
 * configured.
 */
#include "stores/SharedDatabases.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "stores/StoreRegistry.h"

namespace stores {

namespace {

// A colon marks a server name unless it is the second character after a letter: "C:/x.fdb" is
// local, "srv:C:/x.fdb" is not.
bool onServer(const std::string& name) {
  const std::size_t colon = name.find(':');
  return colon != std::string::npos && !(colon == 1 && std::isalpha(static_cast<unsigned char>(name[0])));
}

std::string comparable(const std::string& name) {
  std::string n = name;
  if (!onServer(n)) {
    std::error_code ignored;
    // Server paths skip this step, as they cannot be resolved on this machine. On an error the
    // result is empty and the name stays as written.
    const std::filesystem::path file = std::filesystem::weakly_canonical(n, ignored);
    if (!file.empty()) n = file.string();
  }
  std::replace(n.begin(), n.end(), '\\', '/');
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return n;
}

}  // namespace

std::vector<SharedDatabase> storesSharingADatabase(const StorePaths& paths) {
  std::vector<std::string> keys;
  // An empty path keeps its place, so that positions still match kStores.
  for (const std::string& p : paths) keys.push_back(p.empty() ? std::string() : comparable(p));
  std::vector<SharedDatabase> shared;
  // Lists pairs: three stores on one database give three entries.
  for (std::size_t i = 0; i < keys.size(); ++i)
    for (std::size_t j = i + 1; j < keys.size(); ++j)
      if (!keys[i].empty() && keys[i] == keys[j])
        shared.push_back({std::string(kStores[i].code), std::string(kStores[j].code), paths[i]});
  return shared;
}

std::string sharedDatabaseWarning(const std::vector<SharedDatabase>& shared) {
  std::string text;
  for (const SharedDatabase& s : shared) {
    if (!text.empty()) text += "\r";
    text += "As lojas " + s.first + " e " + s.second + " estão no \"dbconfig.ini\" com o mesmo banco de dados: " +
            s.path;
  }
  return text;
}

}  // namespace stores
