// main() of the suites that drive Qt widgets: they run on the offscreen
// platform (or the one that QT_QPA_PLATFORM names), with one application
// object for the whole run, as voq-host has, and the Fusion style, so that
// screenshots look the same on every machine.
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // unless another platform is asked for
  QApplication app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
