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

// What a database name names, written one way for every way of writing
// it: the machine, the server's port and the file. The forms are the
// client's: a file path (embedded), "host:path", "host/port:path" (a port
// number or service name; none is 3050), "[ipv6]:path", "inet://host[:port]/path"
// (also inet4://, inet6://) and "\\host\path". This machine is one machine
// however it is named ("localhost", "127.0.0.1" and the rest of 127/8,
// "::1", its own host name), and a file on it is the same file whether it
// is opened embedded or through a server on it, at any port: "." and ".."
// are resolved and so are links. Letter case counts in a path where the file
// system minds it: it is ignored in a Windows path (a drive letter, a
// backslash or a "\\host" share, and every path when this program runs on
// Windows) and kept in a POSIX one. Host names are compared without case;
// nothing is looked up on the network. "" for an empty name.
std::string databaseIdentity(const std::string& name);

// Every pair of stores whose paths name the same database (the same
// databaseIdentity). Empty paths name nothing.
std::vector<SharedDatabase> storesSharingADatabase(const StorePaths& paths);

// The warning for them, one line per pair, e.g.
//   As lojas BRAVON e KELDANOR estão no "dbconfig.ini" com o mesmo banco de dados: /dados/voq.fdb
// "" when there are none.
std::string sharedDatabaseWarning(const std::vector<SharedDatabase>& shared);

}  // namespace stores
