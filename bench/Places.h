#pragma once
// The two places a benchmark runs its databases in, one after the other in
// the same run: the files opened in-process by the embedded engine (the
// project's SuperClassic configuration), and the same files through a
// private Firebird server in its default mode (Super) on loopback, as a
// chain runs one. The server has a security database of its own, SYSDBA
// and DEMO with passwords made up for the run (held in memory only).
//
// While the server column runs, nothing may open the files embedded (the
// server keeps them for itself): benchmarks read what they need from the
// files first, and Places closes the kept embedded attachments before
// starting the server.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace dbtest {
class LocalServer;
}

namespace benchsupport {

class Place {
 public:
  virtual ~Place() = default;
  virtual const char* label() const = 0;  // "embedded", "server"
  // The database name that opens the file at `path` from this place.
  virtual std::string databaseName(const std::string& path) const = 0;
  // SYSDBA's connection lines, and its password ("" embedded).
  virtual std::vector<std::string> adminParams() const = 0;
  virtual std::string adminPassword() const = 0;
  // The password of the user DEMO ("" embedded, where none is checked).
  virtual std::string demoPassword() const = 0;
};

// The embedded place, and the server place started on first use (after the
// kept embedded attachments are closed). Throws std::runtime_error when the
// server cannot run here (no /usr/sbin/firebird or isql-fb).
const Place& embedded();
const Place& server();
// Why the server place cannot run here, or "".
std::string serverUnavailableReason();
// The server's process id while it runs, else 0 (for its I/O counters).
long serverProcessId();
// Stops the server (the end of the server column); never throws.
void stopServer();

// Rewrites section DB of the "dbconfig.ini" at `file` (every store and the
// support database) so that its file paths open from `place`; the paths it
// held are kept for the next call, which may go back to another place.
void pointDbConfigAt(const std::filesystem::path& file, const Place& place);

}  // namespace benchsupport
