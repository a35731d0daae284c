#pragma once
// A fixture whose tests share one private server on loopback, started once
// for the suite and stopped after it, with every kept connection closed
// first. `server` stays null where the machine cannot run one: each SetUp
// skips then (`if (!server) GTEST_SKIP() << ...`). `Base` is the gtest
// fixture to extend (a parameterised one for a table of cases).
#include <gtest/gtest.h>

#include "LocalServer.h"
#include "db/Database.h"

namespace dbtest {

template <class Base = testing::Test>
class LocalServerSuite : public Base {
 protected:
  static void SetUpTestSuite() {
    if (LocalServer::unavailableReason().empty()) server = new LocalServer;
  }
  static void TearDownTestSuite() {
    db::Database::closeAllKept();
    delete server;
    server = nullptr;
  }
  inline static LocalServer* server = nullptr;
};

}  // namespace dbtest
