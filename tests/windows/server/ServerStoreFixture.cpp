// testsupport::StoreFixture for the Windows test programs: the thirteen store
// databases and the support database copied from the Linux build's template
// into a fresh folder whose name has accents, opened through the suite's
// private server on loopback, and a "dbconfig.ini" naming them as a Windows
// host's does: host/port:path names, written by the plug-in's own INI
// writer (Windows-1252, CR LF).
#include <fstream>
#include <stdexcept>

#include "TestServer.h"
#include "WinePaths.h"
#include "db/Database.h"
#include "platform/Paths.h"
#include "schema/DemoSetup.h"
#include "schema/DemoStores.h"
#include "stores/DbConfig.h"
#include "support/StoreFixture.h"

namespace testsupport {
namespace fs = std::filesystem;

namespace {

// The folder under the fixture's that holds the databases.
const fs::path kDataFolder(u8"Lojas de São João");

fs::path dataFolder(const fs::path& folder) { return folder / kDataFolder; }

std::string serverName(const fs::path& windowsFile) {
  return servertest::testServer().databaseName(servertest::unixPathOf(windowsFile));
}

void copyDatabases(const fs::path& to) {
  const fs::path from = StoreFixture::templateFolder();
  // Written anew rather than copied, so that the file takes the mode of a
  // new file (test-windows.sh runs the suites with umask 000) and not the
  // template's: the server, another user, reads and writes it.
  auto copy = [](const fs::path& source, const fs::path& target) {
    fs::create_directories(target.parent_path());
    std::ifstream in(source, std::ios::binary);
    std::ofstream out(target, std::ios::binary);
    out << in.rdbuf();
    if (!in || !out) throw std::runtime_error("cannot copy " + source.string() + " to " + target.string());
  };
  for (int i = 0; i < schema::kStoreCount; ++i)
    copy(schema::DemoSetup::storeDatabasePath(from, i), schema::DemoSetup::storeDatabasePath(to, i));
  copy(schema::DemoSetup::supportDatabasePath(from), schema::DemoSetup::supportDatabasePath(to));
}

}  // namespace

StoreFixture::StoreFixture(const StoreFixtureOptions& options)
    : dir_("prelvanto-stores"), asExecutableFolder_(options.asExecutableFolder) {
  copyDatabases(dataFolder(folder()));
  const std::string ini = dbconfigPath().string();
  stores::setConfiguredSupportPath(ini, supportPath());
  for (int i = 0; i < schema::kStoreCount; ++i) stores::setConfiguredStorePath(ini, i, storePath(i));
  if (asExecutableFolder_) platform::setExecutableFolderForTests(folderWithSlash());
}

StoreFixture::~StoreFixture() {
  db::Database::closeAllKept();
  if (asExecutableFolder_) platform::setExecutableFolderForTests("");
}

std::string StoreFixture::folderWithSlash() const {
  std::string path = folder().string();
  if (path.empty() || !platform::isPathSeparator(path.back())) path += '\\';
  return path;
}

std::string StoreFixture::storePath(std::string_view storeCode) const {
  const int index = schema::demoStoreIndex(storeCode);
  if (index < 0) throw std::out_of_range("no store " + std::string(storeCode));
  return storePath(index);
}

std::string StoreFixture::storePath(int storeIndex) const {
  if (storeIndex < 0 || storeIndex >= schema::kStoreCount)
    throw std::out_of_range("no store index " + std::to_string(storeIndex));
  return serverName(schema::DemoSetup::storeDatabasePath(dataFolder(folder()), storeIndex));
}

std::string StoreFixture::supportPath() const {
  return serverName(schema::DemoSetup::supportDatabasePath(dataFolder(folder())));
}

fs::path StoreFixture::templateFolder() { return servertest::windowsPathOf(servertest::testServer().templateData); }

}  // namespace testsupport
