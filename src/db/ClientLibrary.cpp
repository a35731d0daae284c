#include "db/ClientLibrary.h"

#include "db/DbError.h"

#ifdef PRELVANTO_FBCLIENT_AT_RUN_TIME
#include <mutex>

#include "platform/Module.h"
#endif

namespace db::client {

#ifdef PRELVANTO_FBCLIENT_AT_RUN_TIME

namespace {

constexpr const char* kLibrary = "fbclient.dll";

using MasterEntry = Firebird::IMaster*(ISC_EXPORT*)();
using SqlCodeEntry = ISC_LONG(ISC_EXPORT*)(const ISC_STATUS*);

std::mutex loadMutex;
platform::Module library;  // kept loaded for the life of the process
SqlCodeEntry sqlCodeEntry = nullptr;

// One sentence for the loader's reason, one for the remedy: the reason
// ends with no full stop of its own (platform::Module::errorText).
[[noreturn]] void missing(std::string why) {
  while (!why.empty() && (why.back() == '.' || why.back() == ' ')) why.pop_back();
  throw DbError("Não foi possível carregar o cliente do Firebird (" + std::string(kLibrary) + "): " + why +
                ". Instale o cliente do Firebird 3 ou copie o fbclient.dll para a pasta do programa.");
}

}  // namespace

Firebird::IMaster* loadMasterInterface() {
  std::lock_guard lock(loadMutex);
  if (!library.isOpen() && !library.open(kLibrary)) missing(library.errorText());
  void* entry = library.symbol("fb_get_master_interface");
  if (!entry) missing(library.errorText());
  sqlCodeEntry = reinterpret_cast<SqlCodeEntry>(library.symbol("isc_sqlcode"));
  return reinterpret_cast<MasterEntry>(entry)();
}

int sqlCodeOf(const ISC_STATUS* status) {
  std::lock_guard lock(loadMutex);
  return sqlCodeEntry ? static_cast<int>(sqlCodeEntry(status)) : 0;
}

#else

Firebird::IMaster* loadMasterInterface() { return Firebird::fb_get_master_interface(); }

int sqlCodeOf(const ISC_STATUS* status) { return static_cast<int>(isc_sqlcode(status)); }

#endif

}  // namespace db::client
