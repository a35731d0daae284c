#include "schema/DemoSetup.h"

#include <cctype>
#include <exception>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "db/Database.h"
#include "schema/DemoCatalogueScale.h"
#include "schema/DemoStores.h"
#include "schema/Schema.h"
#include "stores/DbConfig.h"

namespace schema {
namespace fs = std::filesystem;

namespace {

fs::path absoluteFolder(const fs::path& folder) { return fs::weakly_canonical(fs::absolute(folder)); }

// Makes the database at path through a temporary file: create, fill, detach,
// rename. Returns true when it made it, false when it was there and kept.
// With `files`, the steps on files (create, remove, rename) run under that
// lock and only the fill runs alongside other threads.
bool makeDatabase(const fs::path& path, const DemoOptions& options,
                  const std::function<void(const fs::path&)>& create,
                  const std::function<void(db::Database&)>& fill, std::mutex* files = nullptr) {
  std::unique_lock<std::mutex> lock;
  if (files) lock = std::unique_lock(*files);
  if (fs::exists(path) && !options.reset) return false;
  fs::create_directories(path.parent_path());
  fs::path part = path;
  part += ".part";
  // Nothing of this process may still hold the files about to go.
  db::Database::closeAllKept();
  fs::remove(part);
  create(part);
  if (lock) lock.unlock();
  {
    db::Database database;
    database.setDatabaseName(part.string());
    database.params() = options.params;
    database.connect();
    fill(database);
    database.disconnect();
  }
  if (files) lock.lock();
  db::Database::closeAllKept();
  fs::remove(path);
  fs::rename(part, path);
  return true;
}

// An empty store database, made on first use and copied for every store:
// loading the schema commits each statement on its own, which costs far
// more than copying the file.
class EmptyStoreDatabase {
 public:
  EmptyStoreDatabase(fs::path file, std::vector<std::string> params)
      : file_(std::move(file)), params_(std::move(params)) {}
  ~EmptyStoreDatabase() {
    std::error_code ignored;
    fs::remove(file_, ignored);
  }
  EmptyStoreDatabase(const EmptyStoreDatabase&) = delete;
  EmptyStoreDatabase& operator=(const EmptyStoreDatabase&) = delete;

  void copyTo(const fs::path& target) {
    if (!made_) {
      fs::remove(file_);
      createStoreDatabase(file_.string(), params_);
      db::Database::closeAllKept();
      made_ = true;
    }
    fs::copy_file(file_, target, fs::copy_options::overwrite_existing);
  }

 private:
  fs::path file_;
  std::vector<std::string> params_;
  bool made_ = false;
};

// The thirteen store databases of a scaled demo, filled side by side (the
// generated rows take most of the time); what each made is noted in store
// order. The first failure is passed on once every thread has ended.
template <class Note>
void makeScaledStores(const fs::path& dataDir, const DemoOptions& options, EmptyStoreDatabase& emptyStore,
                      Note& note) {
  const platform::Date today = options.seed.today.value_or(platform::Date::today());
  std::mutex files;
  bool made[kStoreCount] = {};
  std::exception_ptr failure[kStoreCount];
  std::vector<std::thread> threads;
  for (int i = 0; i < kStoreCount; ++i)
    threads.emplace_back([&, i] {
      try {
        made[i] = makeDatabase(
            DemoSetup::storeDatabasePath(dataDir, i), options,
            [&](const fs::path& file) { emptyStore.copyTo(file); },
            [&](db::Database& database) {
              seedStore(database, i, options.seed);
              seedScaledCatalogue(database, i, options.scale, today);
            },
            &files);
      } catch (...) {
        failure[i] = std::current_exception();
      }
    });
  for (std::thread& t : threads) t.join();
  for (int i = 0; i < kStoreCount; ++i)
    if (failure[i]) std::rethrow_exception(failure[i]);
  for (int i = 0; i < kStoreCount; ++i) note(DemoSetup::storeDatabasePath(dataDir, i), made[i]);
}

}  // namespace

std::string demoStoreFolder(int storeIndex) {
  if (storeIndex < 0 || storeIndex >= kStoreCount) throw std::out_of_range("store index " + std::to_string(storeIndex));
  std::string folder(kStores[static_cast<size_t>(storeIndex)].code);
  for (char& c : folder) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folder;
}

fs::path DemoSetup::storeDatabasePath(const fs::path& dataDir, int storeIndex) {
  return absoluteFolder(dataDir) / demoStoreFolder(storeIndex) / kStoreFileName;
}

fs::path DemoSetup::supportDatabasePath(const fs::path& dataDir) {
  return absoluteFolder(dataDir) / kSupportFolder / kSupportFileName;
}

DemoReport DemoSetup::createDemo(const fs::path& dataDir, const fs::path& iniFolder,
                                 const DemoOptions& options) {
  DemoReport report;
  fs::create_directories(dataDir);
  EmptyStoreDatabase emptyStore(absoluteFolder(dataDir) / "empty-store.fdb.part", options.params);
  auto note = [&](const fs::path& path, bool made) {
    (made ? report.created : report.kept).push_back(path);
  };
  if (options.scale <= 0) {
    for (int i = 0; i < kStoreCount; ++i) {
      fs::path path = storeDatabasePath(dataDir, i);
      bool made = makeDatabase(
          path, options,
          [&](const fs::path& file) { emptyStore.copyTo(file); },
          [&](db::Database& database) { seedStore(database, i, options.seed); });
      note(path, made);
    }
  } else {
    makeScaledStores(dataDir, options, emptyStore, note);
  }
  fs::path support = supportDatabasePath(dataDir);
  bool made = makeDatabase(
      support, options,
      [&](const fs::path& file) { createSupportDatabase(file.string(), options.params); },
      [&](db::Database& database) { seedSupport(database, options.demoUser); });
  note(support, made);
  if (!iniFolder.empty()) report.dbconfig = writeDbConfig(iniFolder, dataDir);
  return report;
}

fs::path DemoSetup::writeDbConfig(const fs::path& iniFolder, const fs::path& dataDir) {
  fs::create_directories(iniFolder);
  fs::path file = iniFolder / "dbconfig.ini";
  stores::setConfiguredSupportPath(file.string(), supportDatabasePath(dataDir).string());
  for (int i = 0; i < kStoreCount; ++i)
    stores::setConfiguredStorePath(file.string(), i, storeDatabasePath(dataDir, i).string());
  return file;
}

}  // namespace schema
