#pragma once
// The suite's private Firebird server on loopback, as the Windows test
// programs see it: test-windows.sh starts it (tests/plugin/server/start.sh)
// and names its folder in PRELVANTO_TEST_FB_DIR (a Linux path), where
// "port" and "password" are; PRELVANTO_TEST_TEMPLATE names the Linux
// build's template of the store databases.
#include <string>

namespace servertest {

struct TestServer {
  std::string port;
  std::string password;
  std::string templateData;  // Linux path of the template's data folder

  // "127.0.0.1/port:" + unixPath: the name a Windows host gives a database
  // on this server.
  std::string databaseName(const std::string& unixPath) const { return "127.0.0.1/" + port + ":" + unixPath; }
};

// The server of this run; throws std::runtime_error naming what is missing.
const TestServer& testServer();

}  // namespace servertest
