#pragma once
// Statements as SYSDBA on a database served by a private test server, each
// on an attachment and a committed transaction of its own, so the tests see
// and make changes the way another program on the chain would.
#include <map>
#include <string>

#include "LocalServer.h"

namespace reliabilitytest {

using IntParams = std::map<std::string, long long>;

void execAsSysdba(const dbtest::LocalServer& server, const std::string& database, const std::string& sql,
                  const IntParams& ints = {});
// The first column of the first row, or -1 when the select returns no row.
double numberAsSysdba(const dbtest::LocalServer& server, const std::string& database, const std::string& sql,
                      const IntParams& ints = {});

}  // namespace reliabilitytest
