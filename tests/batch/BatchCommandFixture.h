#pragma once
// The fixture of the tests that run the batch command on the main demo
// store: the list folder in the test's own folder (PRELVANTO_LISTAS), the
// process state fresh before and after, and the column map of a sheet whose
// columns are the code (A), the store (B), flag 1 (C) and price 2 (F).
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/IniFile.h"
#include "support/StoreFixture.h"
#include "workspace/ProcessState.h"

namespace batchtest {

class BatchCommandFixture : public testsupport::StoreTest {
 protected:
  void SetUp() override {
    dbName = stores.mainStorePath();
    lists = stores.folder() / "ListaCalculo";
    ::setenv("PRELVANTO_LISTAS", lists.c_str(), 1);
    workspace::resetState();
    platform::IniFile ini((stores.folder() / "config_columns.ini").string());
    ini.writeString("COLUNA", "Codigo", "A");
    ini.writeString("COLUNA", "Empresa", "B");
    ini.writeString("COLUNA", "Flag1", "C");
    ini.writeString("NORMAL", "Preco2", "F");
  }
  void TearDown() override {
    ::unsetenv("PRELVANTO_LISTAS");
    workspace::resetState();
  }

  std::string dbName;
  std::filesystem::path lists, sheet;
};

}  // namespace batchtest
