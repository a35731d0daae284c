/*
 * Looks stores up by exact code and builds database names by putting the server before a built-in
 * path; the server is read anew on each call.
 */
#include "stores/StoreRegistry.h"

#include <cstdlib>
#include <stdexcept>

#ifndef PRELVANTO_DEFAULT_DB_SERVER
#define PRELVANTO_DEFAULT_DB_SERVER "localhost"
#endif

namespace stores {

int storeIndex(std::string_view code) {
  for (int i = 0; i < kStoreCount; ++i)
    if (kStores[i].code == code) return i;
  return -1;
}

std::string defaultServer() {
  if (const char* env = std::getenv("PRELVANTO_DB_SERVER")) return env;
  return PRELVANTO_DEFAULT_DB_SERVER;
}

std::string onDefaultServer(std::string_view path) {
  const std::string server = defaultServer();
  if (server.empty()) return std::string(path);
  return server + ":" + std::string(path);
}

std::string defaultStorePath(int index) {
  // Checked here because std::array's operator[] does no checking, and storeIndex answers -1 for
  // an unknown code.
  if (index < 0 || index >= kStoreCount) throw std::out_of_range("store index");
  return onDefaultServer(kStores[index].path);
}

std::string defaultSupportPath() { return onDefaultServer(kSupportPath); }

}  // namespace stores
