/*
 * Points FIREBIRD_LOCK at a temporary folder for the object's lifetime; an empty folder_ means the
 * variable was already set.
 */
#include "support/EngineLockFolder.h"

#include <cstdlib>

namespace testsupport {

EngineLockFolder::EngineLockFolder() {
  if (std::getenv("FIREBIRD_LOCK")) return;
  folder_.emplace("prelvanto-fb-lock");
  ::setenv("FIREBIRD_LOCK", folder_->path().c_str(), 1);
}

EngineLockFolder::~EngineLockFolder() {
  if (folder_) ::unsetenv("FIREBIRD_LOCK");
}

}  // namespace testsupport
