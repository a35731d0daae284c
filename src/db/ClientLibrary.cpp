#include "db/ClientLibrary.h"

#include "db/DbError.h"

#ifdef PRELVANTO_FBCLIENT_AT_RUN_TIME
#include <mutex>

#include "platform/Files.h"
#include "platform/Module.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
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

// Tries the candidates in order; false with the reason when none loads.
bool openClient(std::string& why) {
  std::string firstFailure;
  for (const std::string& file : clientCandidates()) {
    const bool named = file != kLibrary;
    if (named && !platform::isPlainFile(file)) continue;
    if (library.open(file)) return true;
    if (firstFailure.empty() && named) firstFailure = library.errorText();
    why = library.errorText();
  }
  if (!firstFailure.empty()) why = firstFailure;
  return false;
}

}  // namespace

std::vector<std::string> clientCandidates() {
  std::vector<std::string> files{platform::executableFolder() + kLibrary};
  if (auto root = platform::machineRegistryText(R"(SOFTWARE\Firebird Project\Firebird Server\Instances)",
                                                "DefaultInstance");
      root && !root->empty()) {
    if (root->back() != '\\' && root->back() != '/') *root += '\\';
    files.push_back(*root + kLibrary);
  }
  files.push_back(kLibrary);
  return files;
}

Firebird::IMaster* loadMasterInterface() {
  std::lock_guard lock(loadMutex);
  std::string why;
  if (!library.isOpen() && !openClient(why)) missing(why);
  void* entry = library.symbol("fb_get_master_interface");
  if (!entry) {
    // Not the client: let a later call look again.
    const std::string why = library.errorText();
    library.close();
    missing(why);
  }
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
