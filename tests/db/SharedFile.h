#pragma once
// What SharedFileTest and the child process mode of main.cpp agree on.
namespace dbtest {
constexpr const char* kChildVariable = "PRELVANTO_DB_CHILD";
constexpr int kChildRowId = 2;
// FIREBIRD as the test process found it (nullptr when unset).
extern const char* initialFirebirdVariable;
}  // namespace dbtest
