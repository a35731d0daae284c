/*
 * Sets up a throwaway Firebird server and controls its process. The constructor writes a
 * configuration into a fresh temporary folder, has isql-fb create the security database there,
 * then calls start(). Both programs go through spawn(), which points them at that folder through
 * environment variables. Port, password and folder stay fixed for the object's life, so stop()
 * followed by start() brings the server back under the same database names.
 */
#include "LocalServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace dbtest {

namespace {

namespace fs = std::filesystem;

constexpr const char* kServerProgram = "/usr/sbin/firebird";
constexpr const char* kIsql = "/usr/bin/isql-fb";

// Port 0 in the zeroed address lets the kernel pick a free port, and getsockname reads back which
// one. Closing the socket gives the port up so that the server can bind it.
int freeLoopbackPort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0)
    throw std::runtime_error("no free loopback port");
  close(s);
  return ntohs(a.sin_port);
}

bool accepting(int port) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = s >= 0 && connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  if (s >= 0) close(s);
  return ok;
}

std::string randomPassword() {
  std::random_device device;
  const char digits[] = "abcdefghijkmnopqrstuvwxyz23456789";
  std::string p;
  // sizeof counts the terminating NUL, so 34 - 1 = 33 gives indexes 0 to 32. None of these
  // characters is a quote, so the password fits unescaped into the SQL literal of the
  // constructor's script.
  for (int i = 0; i < 16; ++i) p += digits[device() % (sizeof digits - 1)];
  return p;
}

// The environment of this process with the server's FIREBIRD and lock folder.
std::vector<std::string> serverEnvironment(const std::string& folder) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // Inherited values are dropped, so the child finds one FIREBIRD and one FIREBIRD_LOCK, those
    // added below.
    if (entry.rfind("FIREBIRD=", 0) != 0 && entry.rfind("FIREBIRD_LOCK=", 0) != 0 &&
        entry.rfind("ISC_", 0) != 0)
      env.push_back(entry);
  }
  env.push_back("FIREBIRD=" + folder);
  env.push_back("FIREBIRD_LOCK=" + folder + "lock");
  return env;
}

// Starts a program with the server environment; `input` (when not empty)
// goes to its standard input through a pipe, its output to `log`.
pid_t spawn(const std::vector<std::string>& args, const std::string& folder,
            const std::string& log, int* inputFd) {
  std::vector<std::string> env = serverEnvironment(folder);
  std::vector<char*> envp, argv;
  // The pointers refer into the strings of env, which must not change or grow until the spawn is
  // done.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argsCopy = args;
  for (std::string& a : argsCopy) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int pipeFds[2] = {-1, -1};
  if (inputFd) {
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
    // The child must not keep the write end, or its standard input would never reach end of file.
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (inputFd) {
    // The parent keeps only the write end, which the caller has to close.
    close(pipeFds[0]);
    *inputFd = pipeFds[1];
  }
  if (rc != 0) throw std::runtime_error("cannot start " + args[0]);
  return pid;
}

int waitFor(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal gives -1, which no exit code can equal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::string LocalServer::unavailableReason() {
  if (access(kServerProgram, X_OK) != 0) return std::string(kServerProgram) + " is not installed";
  if (access(kIsql, X_OK) != 0) return std::string(kIsql) + " is not installed";
  return "";
}

LocalServer::LocalServer(bool wireEncryption) : password_(randomPassword()), port_(freeLoopbackPort()) {
  std::string templ = (fs::temp_directory_path() / "pv-server-XXXXXX").string();
  if (!mkdtemp(templ.data())) throw std::runtime_error("cannot make a temporary folder");
  folder_ = templ + "/";
  fs::create_directory(folder_ + "lock");
  const fs::path root = PRELVANTO_FIREBIRD_ROOT;
  for (const char* entry : {"plugins", "firebird.msg", "plugins.conf"})
    fs::create_symlink(root / entry, folder_ + entry);
  // The character sets module is taken only as a real file in the root.
  fs::create_directory(folder_ + "intl");
  for (const char* entry : {"libfbintl.so", "fbintl.conf"})
    fs::copy_file(root / "intl" / entry, folder_ + "intl/" + entry);
  // The temporary stream closes at the end of this statement, so the file is complete before
  // isql-fb starts.
  std::ofstream(folder_ + "firebird.conf")
      << "ServerMode = Super\n"
      << "RemoteServicePort = " << port_ << "\n"
      << "RemoteBindAddress = 127.0.0.1\n"
      << "SecurityDatabase = " << folder_ << "security3.fdb\n"
      << "IpcName = prelvanto_test_" << port_ << "\n"
      << (wireEncryption ? "" : "WireCrypt = Disabled\n");

  // The security database with SYSDBA's password, made by isql-fb embedded
  // in the server's configuration; the password goes through a pipe.
  int input = -1;
  const pid_t isql = spawn({kIsql, "-q"}, folder_, folder_ + "isql.log", &input);
  const std::string script = "create database '" + folder_ + "security3.fdb' user 'SYSDBA';\n" +
                             "create or alter user SYSDBA password '" + password_ +
                             "' using plugin Srp;\ncommit;\n";
  const ssize_t written = write(input, script.data(), script.size());
  // isql-fb ends at the end of its input, so this close must come before the wait.
  close(input);
  if (waitFor(isql) != 0 || written != static_cast<ssize_t>(script.size()))
    throw std::runtime_error("cannot make the security database (see " + folder_ + "isql.log)");
  start();
}

LocalServer::~LocalServer() {
  // The server has to be gone before its folder is; the error_code overload below keeps a failed
  // removal from throwing out of the destructor.
  stop();
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

void LocalServer::start() {
  if (pid_ > 0) return;
  pid_ = spawn({kServerProgram}, folder_, folder_ + "server.log", nullptr);
  // Up to 100 pauses of 50 ms, so about 5 seconds; the check after the loop decides.
  for (int i = 0; i < 100 && !accepting(port_); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (!accepting(port_)) throw std::runtime_error("the server does not answer");
}

void LocalServer::stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // The server gets about 5 seconds to end after SIGTERM, then SIGKILL. Either way waitpid
  // collects the process, and pid_ returns to 0 so that start() can launch a new one.
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = 0;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = 0;
}

std::string LocalServer::databaseName(const std::string& fileName) const {
  return "127.0.0.1/" + std::to_string(port_) + ":" + folder_ + fileName;
}

std::string LocalServer::remoteName(const std::string& path) const {
  return "127.0.0.1/" + std::to_string(port_) + ":" + path;
}

std::vector<std::string> LocalServer::params() const {
  return {"user_name=SYSDBA", "password=" + password_};
}

}  // namespace dbtest
