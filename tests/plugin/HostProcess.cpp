/*
 * Starts a child with posix_spawn and talks to it in whole lines over two pipes, so a test and its
 * host advance in step: the test reads up to a marker line, checks the state, then writes a line
 * to let the host go on. The process id and the two streams are the shared state; whichever wait
 * reaps the child sets the id to zero, so the destructor does not wait for it again. The free
 * functions read files, split and count text, and query the database's own list of attachments.
 */
#include "HostProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"

extern char** environ;

namespace plugintest {

HostProcess::HostProcess(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                         const std::string& folder, const std::string& errFile) {
  std::vector<std::string> environment;
  // A variable also given in `env` is dropped here, so it appears once, with the value from `env`.
  // FIREBIRD reaches the child only through `env`.
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    if (name != "FIREBIRD" && !env.count(name)) environment.push_back(entry);
  }
  for (const auto& [name, value] : env) environment.push_back(name + "=" + value);
  std::vector<char*> envp, argv;
  // Pointers are taken only once the vector is complete: a later push_back could move the strings
  // and leave them dangling.
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> a = args;
  for (std::string& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);

  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
  // The error file is opened before this change of folder, so a relative `errFile` is resolved in
  // the test's folder, but a relative args[0] in `folder`.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its copy of the child's output end, or reading would never reach the end
  // of the output after the child exits.
  close(in[0]);
  close(out[1]);
  input_ = fdopen(in[1], "w");
  output_ = fdopen(out[0], "r");
  if (rc != 0) throw std::runtime_error("cannot start " + args[0]);
}

HostProcess::~HostProcess() {
  if (input_) fclose(input_);
  if (output_) fclose(output_);
  if (pid_ > 0) waitpid(pid_, nullptr, 0);
}

bool HostProcess::readUntil(const std::string& until) {
  char line[4096];
  while (fgets(line, sizeof line, output_)) {
    std::string text(line);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    if (text == until) return true;
    const auto eq = text.find('=');
    // Splits at the first '=': "a=b=c" stores "b=c" under "a". A repeated name keeps its last
    // value, and values stay from one call to the next.
    if (eq != std::string::npos) values[text.substr(0, eq)] = text.substr(eq + 1);
  }
  return false;
}

bool HostProcess::readUntilContaining(const std::string& text) {
  char line[4096];
  while (fgets(line, sizeof line, output_))
    if (std::string(line).find(text) != std::string::npos) return true;
  return false;
}

void HostProcess::goOn() {
  fputs("go\n", input_);
  fflush(input_);
}

void HostProcess::say(const std::string& line) {
  fputs((line + "\n").c_str(), input_);
  fflush(input_);
}

int HostProcess::exitCode() {
  fclose(input_);
  input_ = nullptr;
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = 0;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int HostProcess::waitForExit(std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  int status = 0;
  // WNOHANG makes waitpid return 0 while the child still runs, so the limit is checked about every
  // 20 ms.
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      pid_ = 0;
      return -2;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  pid_ = 0;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> r;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) r.push_back(line);
  return r;
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  // Moves on by one character, so overlapping matches count: "aa" is found twice in "aaa".
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Each call connects anew, because Firebird's monitoring tables keep one snapshot for a whole
// transaction. This connection is counted too if `params` log in as `user`.
long long attachmentsOf(const std::string& database, const std::vector<std::string>& params,
                        const std::string& user) {
  db::Database d;
  d.setDatabaseName(database);
  d.params() = params;
  d.connect();
  db::Transaction t(d);
  db::Query q(t);
  q.setSql("select count(*) from MON$ATTACHMENTS where MON$USER = :u");
  q.param("u").setString(user);
  q.open();
  const long long n = q.field(0).asInt();
  q.close();
  t.commit();
  return n;
}

}  // namespace plugintest
