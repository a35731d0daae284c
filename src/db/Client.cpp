#include "db/Client.h"

#include <atomic>
#include <cctype>
#include <filesystem>
#include <string>

#include "db/ClientLibrary.h"
#include "platform/Environment.h"
#include "platform/Module.h"
#include "platform/Paths.h"

namespace db::client {

namespace {

// The folder of the module holding this code (the plug-in library when a
// host loaded it), made absolute when the module is loaded: a host may load
// it by a relative path, which names it only from the folder it was in then.
// With `resolved`, the folder of the file itself, every link followed: a host
// may load it through a link in its plug-in folder.
std::string moduleFolder(bool resolved) {
  const std::string self = platform::moduleFileContaining(reinterpret_cast<const void*>(&moduleFolder));
  if (self.empty()) return {};
  std::error_code ignored;
  std::filesystem::path file = std::filesystem::absolute(self, ignored);
  if (resolved && !file.empty()) file = std::filesystem::weakly_canonical(file, ignored);
  return file.empty() ? std::string() : platform::folderOf(file.lexically_normal().string());
}
const std::string kModuleFolder = moduleFolder(false);
const std::string kModuleFileFolder = moduleFolder(true);

std::string absoluteFolder(const std::string& folder) {
  std::error_code ignored;
  const std::filesystem::path p = std::filesystem::absolute(folder, ignored);
  return p.empty() ? folder : p.lexically_normal().string();
}

// The project's engine configuration: a folder "firebird" holding a
// firebird.conf, beside the executables (PRELVANTO_EXE_DIR when set), beside
// the running executable's file, or else beside this module, as loaded or
// its file with links followed. "" when there is none.
std::string ownConfigurationFolder() {
  for (const std::string& base :
       {platform::executableFolder(), platform::runningExecutableFolder(), kModuleFolder, kModuleFileFolder}) {
    if (base.empty()) continue;
    const std::string folder = absoluteFolder(base + "firebird");
    if (platform::fileExists(folder + "/firebird.conf")) return folder;
  }
  return {};
}

std::atomic<bool> configurationChosen{false};

}  // namespace

bool isEmbeddedName(const std::string& name) {
  for (const char* protocol : {"inet://", "inet4://", "inet6://", "xnet://", "wnet://"})
    if (name.rfind(protocol, 0) == 0) return false;
  if (name.rfind("\\\\", 0) == 0) return false;  // \\server\path
  const std::size_t colon = name.find(':');
  if (colon == std::string::npos) return true;
  // "c:\path" is a local file; "server:path" and "server/port:path" are not.
  return colon == 1 && std::isalpha(static_cast<unsigned char>(name[0]));
}

EngineConfiguration::EngineConfiguration(const std::string& databaseName) {
  if (configurationChosen.exchange(true)) return;
  if (!isEmbeddedName(databaseName)) return;
  if (platform::environmentVariable("FIREBIRD")) return;
  const std::string folder = ownConfigurationFolder();
  if (folder.empty()) return;
  platform::setEnvironmentVariable("FIREBIRD", folder);
  restore_ = true;
}

EngineConfiguration::~EngineConfiguration() {
  if (restore_) platform::setEnvironmentVariable("FIREBIRD", std::nullopt);
}


Firebird::IMaster* master() {
  static Firebird::IMaster* const instance = loadMasterInterface();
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
  const int sqlCode = sqlCodeOf(s->getErrors());
  return DbError(text, std::move(codes), sqlCode);
}

}  // namespace db::client
