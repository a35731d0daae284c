#pragma once
// Stores whose "dbconfig.ini" entries name the same database: what one of
// them saves would show up, and be overwritten, at the other.
#include <string>
#include <vector>

#include "stores/StoreRouting.h"

namespace stores {

struct SharedDatabase {
  std::string first, second;  // store codes, in registry order
  std::string path;           // the first one's entry
};

// Every pair of stores whose paths name the same database. Names are
// compared as the database client takes them on Windows: without regard to
// case and with '\' and '/' alike; a file path (no server) is also compared
// as the file it names ("a/../b" is "b"). Empty paths name nothing.
std::vector<SharedDatabase> storesSharingADatabase(const StorePaths& paths);

// The warning for them, one line per pair, e.g.
//   As lojas BRAVON e KELDANOR estão no "dbconfig.ini" com o mesmo banco de dados: /dados/voq.fdb
// "" when there are none.
std::string sharedDatabaseWarning(const std::vector<SharedDatabase>& shared);

}  // namespace stores
