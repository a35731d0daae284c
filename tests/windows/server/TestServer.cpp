/*
 * Gathers the port, the password and the template path of the run's server from two environment
 * variables and two files, and keeps them in one constant object that callers share. The files are
 * opened through Wine's drive, and what is missing surfaces as std::runtime_error from the first
 * call.
 */
#include "TestServer.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "WinePaths.h"

namespace servertest {

namespace {

std::string setting(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) throw std::runtime_error(std::string(name) + " is not set (scripts/test-windows.sh sets it)");
  return value;
}

std::string fileText(const std::string& unixPath) {
  std::ifstream in(windowsPathOf(unixPath), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + unixPath);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TestServer readServer() {
  const std::string dir = setting("PRELVANTO_TEST_FB_DIR");
  TestServer server;
  server.port = fileText(dir + "/port");
  while (!server.port.empty() && (server.port.back() == '\n' || server.port.back() == '\r')) server.port.pop_back();
  server.password = fileText(dir + "/password");
  server.templateData = setting("PRELVANTO_TEST_TEMPLATE");
  return server;
}

}  // namespace

const TestServer& testServer() {
  // If readServer() throws, the static stays uninitialised and the next call reads everything
  // again.
  static const TestServer server = readServer();
  return server;
}

}  // namespace servertest
