/*
 * Reduces each store's database name to one comparable key and pairs up the stores whose keys
 * match. parse splits a name into host, port and path; databaseIdentity then drops host and port
 * for this machine or writes them in lower case, and normalPath settles the path's spelling.
 * storesSharingADatabase compares the keys pairwise, and sharedDatabaseWarning turns the pairs
 * into Portuguese text. Nothing is kept between calls, but the key of a local POSIX path depends
 * on the links on disk at that moment.
 */
#include "stores/SharedDatabases.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "platform/MachineName.h"
#include "stores/StoreRegistry.h"

namespace stores {

namespace {

constexpr const char* kDefaultPort = "3050";

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool driveLetterAt(const std::string& text, std::size_t at) {
  return text.size() > at + 1 && std::isalpha(static_cast<unsigned char>(text[at])) && text[at + 1] == ':';
}

std::string thisMachinesName() { return lower(platform::machineName()); }

// An empty host counts as local. The dot added to the own name lets "caixa" match "caixa.rede" but
// not "caixa2".
bool isThisMachine(const std::string& host) {
  const std::string h = lower(host);
  if (h.empty() || h == "localhost" || h == "::1" || h == "[::1]" || h.rfind("127.", 0) == 0) return true;
  const std::string own = thisMachinesName();
  if (own.empty()) return false;
  return h == own || h.rfind(own + ".", 0) == 0;
}

std::string portOf(const std::string& port) {
  const std::string p = lower(port);
  return p.empty() || p == "gds_db" ? kDefaultPort : p;
}

struct Parsed {
  bool embedded = true;
  std::string host, port, path;
};

// The client's forms of a database name, taken apart.
Parsed parse(const std::string& name) {
  Parsed r;
  for (const char* scheme : {"inet://", "inet4://", "inet6://"}) {
    const std::string prefix = scheme;
    if (lower(name.substr(0, prefix.size())) != prefix) continue;
    const std::string rest = name.substr(prefix.size());
    std::size_t slash = rest.find('/');
    std::string hostPort = rest.substr(0, slash);
    r.embedded = false;
    r.path = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
    std::size_t colon = hostPort.rfind(':');
    // In "[::1]" the last colon belongs to the address, so for a bracketed host a port is taken
    // only after "]:".
    if (!hostPort.empty() && hostPort.front() == '[') colon = hostPort.find("]:") == std::string::npos ? std::string::npos : hostPort.find("]:") + 1;
    r.host = hostPort.substr(0, colon);
    r.port = colon == std::string::npos ? std::string() : hostPort.substr(colon + 1);
    return r;
  }
  if (name.rfind("\\\\", 0) == 0) {
    const std::size_t end = name.find('\\', 2);
    r.embedded = false;
    r.host = name.substr(2, end == std::string::npos ? std::string::npos : end - 2);
    r.path = end == std::string::npos ? std::string() : name.substr(end + 1);
    return r;
  }
  // A name that starts with a drive letter is not searched for a colon; otherwise "d:\voq" would
  // become host "d" with path "\voq".
  std::size_t colon = std::string::npos;
  if (!name.empty() && name.front() == '[') {
    const std::size_t close = name.find(']');
    if (close != std::string::npos) colon = name.find(':', close);
  } else if (!driveLetterAt(name, 0)) {
    colon = name.find(':');
  }
  if (colon == std::string::npos) {
    r.path = name;
    return r;
  }
  r.embedded = false;
  const std::string hostPort = name.substr(0, colon);
  r.path = name.substr(colon + 1);
  const std::size_t slash = hostPort.find('/', hostPort.find(']') == std::string::npos ? 0 : hostPort.find(']'));
  r.host = hostPort.substr(0, slash);
  r.port = slash == std::string::npos ? std::string() : hostPort.substr(slash + 1);
  return r;
}

bool windowsPath(const std::string& path) {
#ifdef _WIN32
  (void)path;
  return true;
#else
  return driveLetterAt(path, 0) || path.find('\\') != std::string::npos;
#endif
}

// The path with "." and ".." resolved (and, for a file of this machine, its
// links), '\' as '/' and without case in a Windows path.
std::string normalPath(const std::string& path, bool onThisMachine, bool windows) {
  std::string p = path;
  if (windows) std::replace(p.begin(), p.end(), '\\', '/');
  std::filesystem::path file(p);
  // A remote path cannot be looked up on this disk, and a Windows one is settled as text alone.
  // weakly_canonical accepts a file that does not exist; on an error it returns an empty path, and
  // the unresolved one goes on.
  if (onThisMachine && !windows) {
    std::error_code ignored;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(file, ignored);
    if (!resolved.empty()) file = resolved;
  }
  std::string n = file.lexically_normal().generic_string();
  if (windows) {
    std::replace(n.begin(), n.end(), '\\', '/');
    n = lower(n);
  }
  return n;
}

}  // namespace

std::string databaseIdentity(const std::string& name) {
  if (name.empty()) return {};
  const Parsed p = parse(name);
  // The share test looks at the whole name because "\\srv\voq.fdb" leaves the path "voq.fdb", with
  // no backslash to show its kind.
  const bool windows = windowsPath(p.path) || (!p.embedded && name.rfind("\\\\", 0) == 0);
  if (p.embedded || isThisMachine(p.host)) return "this machine:" + normalPath(p.path, true, windows);
  std::string host = lower(p.host);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  return host + "/" + portOf(p.port) + ":" + normalPath(p.path, false, windows);
}

// keys has one entry per registry row, so i and j also index kStores. Starting j at i + 1 skips
// self-pairs and mirrored ones; three stores on one database give three pairs.
std::vector<SharedDatabase> storesSharingADatabase(const StorePaths& paths) {
  std::vector<std::string> keys;
  for (const std::string& p : paths) keys.push_back(databaseIdentity(p));
  std::vector<SharedDatabase> shared;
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
