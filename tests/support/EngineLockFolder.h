#pragma once
// The embedded engine's lock folder of one test program: FIREBIRD_LOCK set
// to a fresh folder of its own while the object lives (removed with it),
// unless the caller has set the variable already. The child processes the
// tests start inherit it, so the processes that share a database in a test
// share its lock files too.
//
// Without it every embedded process of the user on the machine shares the
// engine's default folder (/tmp/firebird): its initialisation lock, its trace
// table, and the lock table of a database file, named by the file's device
// and inode, which a later file may get again. A process stuck in another
// worktree's run (or another engineer's) could then hold up this one.
#include <optional>

#include "support/TempDir.h"

namespace testsupport {

class EngineLockFolder {
 public:
  EngineLockFolder();
  ~EngineLockFolder();
  EngineLockFolder(const EngineLockFolder&) = delete;
  EngineLockFolder& operator=(const EngineLockFolder&) = delete;

 private:
  std::optional<TempDir> folder_;
};

}  // namespace testsupport
