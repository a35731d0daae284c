#include "db/Client.h"

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/Paths.h"

namespace db::client {

namespace {

// The embedded engine reads its configuration from the folder named by the
// FIREBIRD environment variable, or else from the installed one, whose
// default server mode ("Super") gives a database file to one process only.
// The build puts a configuration with ServerMode = SuperClassic in a folder
// "firebird" beside the executables, so that several processes (two hosts,
// the command line, isql-fb) share the files. Look for it beside the running
// executable, then beside the module holding this code (the plug-in library
// when a host elsewhere loaded it). An explicit FIREBIRD is left alone.
void pointFirebirdAtOwnConfiguration() {
  if (const char* set = std::getenv("FIREBIRD"); set && *set) return;
  std::string candidates[2] = {platform::executableFolder() + "firebird", {}};
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&pointFirebirdAtOwnConfiguration), &info) && info.dli_fname)
    candidates[1] = platform::folderOf(info.dli_fname) + "firebird";
  for (const std::string& folder : candidates) {
    if (!folder.empty() && platform::fileExists(folder + "/firebird.conf")) {
      setenv("FIREBIRD", folder.c_str(), 0);
      return;
    }
  }
}

}  // namespace

Firebird::IMaster* master() {
  static Firebird::IMaster* const instance = [] {
    pointFirebirdAtOwnConfiguration();
    return Firebird::fb_get_master_interface();
  }();
  return instance;
}

Firebird::IUtil* util() { return master()->getUtilInterface(); }

Firebird::IProvider* provider() {
  // The dispatcher is kept for the life of the process; the client library
  // releases it when it shuts down.
  static Firebird::IProvider* const instance = master()->getDispatcher();
  return instance;
}

DbError toError(const Firebird::IStatus* status) {
  Firebird::IStatus* s = const_cast<Firebird::IStatus*>(status);
  std::string text(1024, '\0');
  for (;;) {
    const unsigned length =
        util()->formatStatus(text.data(), static_cast<unsigned>(text.size()), s);
    if (length < text.size() - 1 || text.size() >= 65536) {
      text.resize(length < text.size() ? length : text.size() - 1);
      break;
    }
    text.assign(text.size() * 4, '\0');
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == '\0')) text.pop_back();

  std::vector<long> codes;
  const intptr_t* v = s->getErrors();
  for (int guard = 0; v && *v != isc_arg_end && guard < 4096; ++guard) {
    const intptr_t kind = *v++;
    if (kind == isc_arg_gds) {
      codes.push_back(static_cast<long>(*v++));
    } else if (kind == isc_arg_cstring) {
      v += 2;
    } else {
      ++v;
    }
  }
  const int sqlCode = static_cast<int>(isc_sqlcode(s->getErrors()));
  return DbError(text, std::move(codes), sqlCode);
}

}  // namespace db::client
