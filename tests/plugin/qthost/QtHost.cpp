// A host of Qt widgets that loads the plug-in library with dlopen, as the
// ERP does, and ends its application in the ways a host may: the
// application object destroyed while the plug-in's window is shown (with no
// owner, or with an owner widget the host never deletes), an owner that is
// a plain QObject, and CallProc called from a thread of its own. It exports
// SetLibOpen and counts the calls; what it sees goes to standard output,
// one "name=value" line each.
//
//   qt_host LIBRARY DATABASE USER CASE
//
// It prints "shown" once CallProc returned and the events were handled,
// and waits for a line on standard input (the test looks at the database
// meanwhile); then it destroys the application, prints "gone" and waits
// for a second line before it exits with 0. The library stays loaded.
#include <dlfcn.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include "plugin/PluginInterface.h"

namespace {

int libOpenCalls = 0;

void waitForTheTest() {
  std::fflush(stdout);
  std::string line;
  std::getline(std::cin, line);
}

void handleEventsForAWhile() {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void SetLibOpen(int32_t) { ++libOpenCalls; }

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: qt_host LIBRARY DATABASE USER CASE\n");
    return 2;
  }
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 2;
  }
  auto callProc = reinterpret_cast<PvCallProcProc>(dlsym(library, "CallProc"));
  if (!callProc) return 2;
  const std::string which = argv[4];
  const char* database = argv[2];
  const char* user = argv[3];

  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  auto* app = new QApplication(qtArgc, qtArgv);
  QObject* plainOwner = nullptr;
  auto open = [&](void* owner) { callProc("Prelvanto", owner, 40, 0, database, user, "", nullptr); };
  if (which == "NoOwner") {
    open(nullptr);
  } else if (which == "OwnerNeverDeleted") {
    auto* owner = new QWidget;  // the host's window, left to the process's end
    owner->resize(400, 300);
    owner->show();
    open(owner);
  } else if (which == "PlainObjectOwner") {
    plainOwner = new QObject;
    open(plainOwner);
  } else if (which == "OtherThread") {
    std::thread caller([&] { open(nullptr); });
    caller.join();
  } else {
    std::fprintf(stderr, "unknown case %s\n", which.c_str());
    return 2;
  }
  handleEventsForAWhile();
  std::printf("setlibopen=%d\nshown\n", libOpenCalls);
  waitForTheTest();

  delete plainOwner;
  handleEventsForAWhile();
  delete app;
  std::printf("gone\n");
  waitForTheTest();
  return 0;
}
