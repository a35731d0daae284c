/*
 * Gives each fixture its own copy of the demo databases, taken from a template shared by the test
 * processes of a build. withCurrentTemplate is the one way to the template: it checks the stamp
 * and the files under a shared lock, rebuilds under an exclusive one when needed, and runs the
 * copying while a lock is held. The constructor then writes the configuration and may redirect the
 * executable folder; the destructor undoes this before the temporary folder goes.
 */
#include "support/StoreFixture.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "db/Database.h"
#include "platform/Date.h"
#include "platform/Paths.h"
#include "schema/DemoSetup.h"
#include "schema/DemoStores.h"
#include "schema/Schema.h"

namespace testsupport {
namespace fs = std::filesystem;

namespace {

// An advisory lock on a file, shared or exclusive, held while the object
// lives. Other test processes of the same build wait for it.
class FileLock {
 public:
  enum class Mode { Shared, Exclusive };
  FileLock(const fs::path& file, Mode mode) {
    // The file is created on first use and serves only as something to lock. O_CLOEXEC keeps a
    // program started by the test from inheriting the descriptor, and with it the lock.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) throw std::system_error(errno, std::generic_category(), file.string());
    if (::flock(fd_, mode == Mode::Shared ? LOCK_SH : LOCK_EX) != 0) {
      // close may overwrite errno, so the cause is kept first. The descriptor is closed by hand
      // because the destructor does not run for a constructor that throws.
      int error = errno;
      ::close(fd_);
      throw std::system_error(error, std::generic_category(), "lock " + file.string());
    }
  }
  ~FileLock() {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_ = -1;
};

fs::path templateRoot() { return fs::path(PRELVANTO_TESTDB_TEMPLATE); }
fs::path templateData() { return templateRoot() / "data"; }
fs::path stampFile() { return templateRoot() / "stamp"; }
// Lies beside the data folder and not in it, because a rebuild deletes that folder while the lock
// is held.
fs::path lockFile() { return templateRoot() / "lock"; }

// What the template must have been made from: this build's schema and demo
// data, on this day (the demo's dates count back from the day it is made).
std::string wantedStamp(const platform::Date& today) {
  return std::string(schema::schemaStamp()) + " " + today.toShortString();
}

std::string readStamp() {
  // A missing stamp reads as an empty text, which never equals the wanted one, since that holds at
  // least a space.
  std::ifstream in(stampFile());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool templateIsCurrent(const std::string& stamp) {
  if (readStamp() != stamp) return false;
  for (int i = 0; i < schema::kStoreCount; ++i)
    if (!fs::exists(schema::DemoSetup::storeDatabasePath(templateData(), i))) return false;
  return fs::exists(schema::DemoSetup::supportDatabasePath(templateData()));
}

// Called with the exclusive lock held.
void buildTemplate(const std::string& stamp, const platform::Date& today) {
  // The stamp goes first and is written last, so a build that is interrupted leaves no stamp and
  // the next process starts over.
  fs::remove(stampFile());
  fs::remove_all(templateData());
  schema::DemoOptions options;
  options.reset = true;
  options.params = adminParams();
  options.seed.today = today;
  schema::DemoSetup::createDemo(templateData(), {}, options);
  // Drops the attachments kept from creating the demo, so this process no longer holds the files
  // when they are copied.
  db::Database::closeAllKept();
  std::ofstream(stampFile()) << stamp;
}

void copyDatabases(const fs::path& to) {
  auto copy = [](const fs::path& from, const fs::path& target) {
    fs::create_directories(target.parent_path());
    // Throws when the target exists, so the destination has to be a fresh folder.
    fs::copy_file(from, target);
  };
  for (int i = 0; i < schema::kStoreCount; ++i)
    copy(schema::DemoSetup::storeDatabasePath(templateData(), i),
         schema::DemoSetup::storeDatabasePath(to, i));
  copy(schema::DemoSetup::supportDatabasePath(templateData()),
       schema::DemoSetup::supportDatabasePath(to));
}

// Runs work with the template current and locked against rebuilding.
template <class Work>
void withCurrentTemplate(Work work) {
  fs::create_directories(templateRoot());
  // Read once, so the stamp and the demo data agree on the day even when midnight passes during
  // the build.
  platform::Date today = platform::Date::today();
  std::string stamp = wantedStamp(today);
  {
    // Several processes can copy at the same time under this lock. The block ends before the
    // exclusive lock is asked for: flock treats a second open of the file as another holder, so
    // keeping both would make the process wait for itself.
    FileLock shared(lockFile(), FileLock::Mode::Shared);
    if (templateIsCurrent(stamp)) {
      work();
      return;
    }
  }
  FileLock exclusive(lockFile(), FileLock::Mode::Exclusive);
  // Checked again, because another process may have built the template between the two locks.
  if (!templateIsCurrent(stamp)) buildTemplate(stamp, today);
  work();
}

}  // namespace

StoreFixture::StoreFixture(const StoreFixtureOptions& options)
    : dir_("prelvanto-stores"), asExecutableFolder_(options.asExecutableFolder) {
  withCurrentTemplate([&] { copyDatabases(folder() / "data"); });
  schema::DemoSetup::writeDbConfig(folder(), folder() / "data");
  // Comes last, so that a failure in the steps above does not leave the process pointing at a
  // folder that is about to be removed.
  if (asExecutableFolder_) platform::setExecutableFolderForTests(folderWithSlash());
}

StoreFixture::~StoreFixture() {
  // Runs before the member dir_ is destroyed, so the attachments are closed by the time the
  // database files are deleted.
  db::Database::closeAllKept();
  if (asExecutableFolder_) platform::setExecutableFolderForTests("");
}

std::string StoreFixture::folderWithSlash() const {
  std::string path = folder().string();
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

std::string StoreFixture::storePath(std::string_view storeCode) const {
  int index = schema::demoStoreIndex(storeCode);
  if (index < 0) throw std::out_of_range("no store " + std::string(storeCode));
  return storePath(index);
}

std::string StoreFixture::storePath(int storeIndex) const {
  // With thirteen stores, 0 to 12 pass and 13 throws.
  if (storeIndex < 0 || storeIndex >= schema::kStoreCount)
    throw std::out_of_range("no store index " + std::to_string(storeIndex));
  return schema::DemoSetup::storeDatabasePath(folder() / "data", storeIndex).string();
}

std::string StoreFixture::supportPath() const {
  return schema::DemoSetup::supportDatabasePath(folder() / "data").string();
}

fs::path StoreFixture::templateFolder() {
  // The empty work only brings the template up to date; the lock is released again before the path
  // is returned.
  withCurrentTemplate([] {});
  return templateData();
}

}  // namespace testsupport
