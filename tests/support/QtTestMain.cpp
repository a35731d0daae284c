// main() of the suites that drive Qt widgets: they run on the offscreen
// platform (or the one that QT_QPA_PLATFORM names), with one application
// object for the whole run, as voq-host has, and the Fusion style, so that
// screenshots look the same on every machine. The database client is shut
// down before the process exits, as in TestMain.cpp.
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

#include "db/Database.h"
#include "support/EngineLockFolder.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // unless another platform is asked for
  QApplication app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  ::testing::InitGoogleTest(&argc, argv);
  const testsupport::EngineLockFolder locks;
  const int failed = RUN_ALL_TESTS();
  db::Database::shutdownClient();
  return failed;
}
