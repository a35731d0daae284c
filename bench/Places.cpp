/*
 * Supplies the two interchangeable ways of opening the same database files, and rewrites a
 * configuration file to match the one in use. The embedded place is a stateless object kept for
 * the life of the process; the server place sits in a single shared holder that server() fills,
 * serverProcessId() reads and stopServer() empties. pointDbConfigAt() translates remembered file
 * paths through the chosen place and, for the server, also creates the user DEMO.
 */
#include "Places.h"

#include <map>
#include <stdexcept>

#include "LocalServer.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "platform/IniFile.h"
#include "stores/StoreRegistry.h"

namespace benchsupport {

namespace {

class Embedded : public Place {
 public:
  const char* label() const override { return "embedded"; }
  std::string databaseName(const std::string& path) const override { return path; }
  std::vector<std::string> adminParams() const override { return {"user_name=SYSDBA"}; }
  std::string adminPassword() const override { return ""; }
  std::string demoPassword() const override { return ""; }
};

class Server : public Place {
 public:
  Server() {
    db::Database::closeAllKept();
    server_ = std::make_unique<dbtest::LocalServer>();
    demoPassword_ = server_->password() + "d";
  }
  const char* label() const override { return "server"; }
  std::string databaseName(const std::string& path) const override { return server_->remoteName(path); }
  std::vector<std::string> adminParams() const override { return server_->params(); }
  std::string adminPassword() const override { return server_->password(); }
  std::string demoPassword() const override { return demoPassword_; }

  // The user DEMO in the server's security database, made through a
  // connection to `anyDatabase` (a file the server can open).
  void makeDemoUser(const std::string& anyDatabase) const {
    // The user outlives the connection that made it, so once per Server object is enough; a new
    // object starts with the flag false.
    if (demoMade_) return;
    db::Database d;
    d.setDatabaseName(databaseName(anyDatabase));
    d.params() = adminParams();
    d.connect();
    db::Transaction t(d);
    t.start();
    db::Query q(t);
    q.setSql("create or alter user DEMO password '" + demoPassword_ + "' using plugin Srp");
    q.execute();
    t.commit();
    demoMade_ = true;
  }
  long processId() const { return server_ ? static_cast<long>(server_->processId()) : 0; }
  void stop() {
    // Kept attachments may lead to this server, so they are closed while it still runs.
    db::Database::closeAllKept();
    server_.reset();
  }

 private:
  std::unique_ptr<dbtest::LocalServer> server_;
  std::string demoPassword_;
  // Mutable because callers hold the place as const.
  mutable bool demoMade_ = false;
};

std::unique_ptr<Server>& theServer() {
  static std::unique_ptr<Server> s;
  return s;
}

// The file paths each "dbconfig.ini" held before its first rewrite.
std::map<std::string, std::map<std::string, std::string>>& originalPaths() {
  static std::map<std::string, std::map<std::string, std::string>> paths;
  return paths;
}

}  // namespace

const Place& embedded() {
  static const Embedded e;
  return e;
}

std::string serverUnavailableReason() { return dbtest::LocalServer::unavailableReason(); }

const Place& server() {
  if (!theServer()) {
    if (const std::string why = serverUnavailableReason(); !why.empty()) throw std::runtime_error(why);
    // If the constructor throws, the holder stays empty and the next call tries again.
    theServer() = std::make_unique<Server>();
  }
  return *theServer();
}

long serverProcessId() { return theServer() ? theServer()->processId() : 0; }

void stopServer() {
  try {
    if (theServer()) theServer()->stop();
    // Ends the object server() returned: references to it must not be used afterwards.
    theServer().reset();
  } catch (...) {
  }
}

void pointDbConfigAt(const std::filesystem::path& file, const Place& place) {
  platform::IniFile ini(file.string());
  auto& paths = originalPaths()[file.string()];
  // Filled only on the first call for a file, while it still holds plain paths. Going embedded,
  // server, embedded, each call translates the remembered path, never the server name written
  // before it, so the last call restores the original.
  if (paths.empty()) {
    paths[std::string(stores::kSupportIniKey)] = ini.readString("DB", std::string(stores::kSupportIniKey), "");
    for (const auto& store : stores::kStores)
      paths[std::string(store.iniKey)] = ini.readString("DB", std::string(store.iniKey), "");
  }
  for (const auto& [key, path] : paths) ini.writeString("DB", key, place.databaseName(path));
  // Any path would do here, as the connection only has to reach the server.
  if (auto* s = dynamic_cast<const Server*>(&place)) s->makeDemoUser(paths.begin()->second);
}

}  // namespace benchsupport
