// A save run whose commit reached the server, which committed it, while the
// answer never came back (the connection dropped in between): the run stops
// with the connection's error, reads the row back once attached anew, and
// reports what the database holds: the product whose commit answer was lost
// as written, since its new prices are there; nothing as "Não gravados"
// that is in the database.
//
// The store is behind a relay on loopback between the window and the
// private server (without wire encryption, so the relay sees the packets):
// once armed, it passes the next commit on to the server, waits for the
// server to answer, drops the answer and closes both connections.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "LocalServer.h"
#include "LoopbackSocket.h"
#include "PluginFiles.h"
#include "ServerSql.h"
#include "db/Database.h"
#include "schema/DemoCatalogue.h"
#include "support/MainWindow.h"
#include "support/StoreFixture.h"
#include "ui/Controls.h"
#include "workspace/TFormPrincipal.h"

namespace {

constexpr long long kProduct = schema::demo::kWalkThrough;

// A connection to the server, or an exception when it does not answer.
int connectTo(int port) {
  const int fd = dbtest::connectToLoopback(port);
  if (fd < 0) throw std::runtime_error("cannot connect");
  return fd;
}

// op_commit with its transaction handle, as the client sends it alone.
bool isCommit(const char* data, ssize_t n) {
  static const unsigned char kCommit[4] = {0, 0, 0, 30};
  return n == 8 && std::memcmp(data, kCommit, 4) == 0;
}

class CommitAnswerLosingRelay {
 public:
  explicit CommitAnswerLosingRelay(int serverPort) : serverPort_(serverPort) {
    listener_ = dbtest::listenOnLoopback(port_);
    thread_ = std::thread([this] { run(); });
  }
  ~CommitAnswerLosingRelay() {
    stop_ = true;
    thread_.join();
    for (const Pair& p : pairs_) {
      ::close(p.client);
      ::close(p.server);
    }
    ::close(listener_);
  }
  int port() const { return port_; }
  void arm() { armed_ = true; }
  int lost() const { return lost_; }

 private:
  struct Pair {
    int client, server;
  };

  void run() {
    char buffer[65536];
    while (!stop_) {
      std::vector<pollfd> fds{{listener_, POLLIN, 0}};
      for (const Pair& p : pairs_) {
        fds.push_back({p.client, POLLIN, 0});
        fds.push_back({p.server, POLLIN, 0});
      }
      if (::poll(fds.data(), fds.size(), 50) <= 0) continue;
      if (fds[0].revents & POLLIN) pairs_.push_back({::accept(listener_, nullptr, nullptr), connectTo(serverPort_)});
      std::vector<std::size_t> closing;
      for (std::size_t i = 0; i * 2 + 2 < fds.size() + 1 && i < pairs_.size(); ++i) {
        const Pair& p = pairs_[i];
        for (const auto& [from, to, fromClient] : {std::tuple{p.client, p.server, true}, {p.server, p.client, false}}) {
          const pollfd& f = fds[1 + i * 2 + (fromClient ? 0 : 1)];
          if (!(f.revents & (POLLIN | POLLHUP | POLLERR))) continue;
          const ssize_t n = ::read(from, buffer, sizeof buffer);
          if (n <= 0) {
            closing.push_back(i);
            break;
          }
          (void)!::write(to, buffer, static_cast<std::size_t>(n));
          if (fromClient && armed_ && isCommit(buffer, n)) {
            armed_ = false;
            // The server commits and answers; the answer goes nowhere.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            ++lost_;
            closing.push_back(i);
            break;
          }
        }
      }
      for (auto it = closing.rbegin(); it != closing.rend(); ++it) {
        ::close(pairs_[*it].client);
        ::close(pairs_[*it].server);
        pairs_.erase(pairs_.begin() + static_cast<long>(*it));
      }
    }
  }

  int serverPort_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false}, armed_{false};
  std::atomic<int> lost_{0};
  std::vector<Pair> pairs_;
  std::thread thread_;
};

int portOf(const std::string& databaseName) {
  const auto slash = databaseName.find('/');
  return std::stoi(databaseName.substr(slash + 1, databaseName.find(':') - slash - 1));
}

TEST(LostCommitAnswer, TheProductWhoseNewPricesAreCommittedIsReportedAsWritten) {
  const std::string why = dbtest::LocalServer::unavailableReason();
  if (!why.empty()) GTEST_SKIP() << "no Firebird server here: " << why;
  testsupport::StoreFixture stores;
  dbtest::LocalServer server(false);
  const std::string direct = server.remoteName(stores.storePath("TABRELIO"));
  CommitAnswerLosingRelay relay(portOf(server.databaseName("")));
  const std::string relayed = "127.0.0.1/" + std::to_string(relay.port()) + ":" + stores.storePath("TABRELIO");
  plugintest::setDbConfig(stores, "TABRELIO", relayed);
  const std::string password = server.password() + "d";
  reliabilitytest::execAsSysdba(server, direct, "create user DEMO password '" + password + "'");

  std::string box;
  {
    testsupport::MainWindow clerk(stores, plugintest::hostOpening());
    auto& w = clerk.w();
    w.AIBVOQ.params() = {"user_name=DEMO", "password=" + password};
    clerk.pickStore("TABRELIO");
    ASSERT_EQ(w.AIBVOQ.databaseName(), relayed);
    clerk.load(kProduct);
    clerk.fill("VlCalculado2", "183,00");
    clerk.boxesSinceLastLook();
    relay.arm();
    clerk.press(ui::Key::F5);
    const auto boxes = clerk.boxesSinceLastLook();
    ASSERT_EQ(relay.lost(), 1) << "no commit went through the relay";
    ASSERT_FALSE(boxes.empty());
    box = boxes[0];
  }
  db::Database::closeAllKept();
  const double committed =
      reliabilitytest::numberAsSysdba(server, direct, "select Bravon2 from Produtos where Codigo = :c", {{"c", kProduct}});
  ASSERT_EQ(committed, 183.0) << "the server committed the product row";
  EXPECT_NE(box.find("Gravação interrompida na loja TABRELIO."), std::string::npos) << box;
  const auto line = [&](const std::string& head) {
    const auto at = box.find(head);
    return at == std::string::npos ? std::string() : box.substr(at + head.size(), box.find('\n', at) - at - head.size());
  };
  EXPECT_EQ(line("Não gravados: ").find(std::to_string(kProduct)), std::string::npos) << box;
  EXPECT_EQ(line("Gravado só o produto, sem o registro de cálculo: ").substr(0, 7), std::to_string(kProduct)) << box;
}

}  // namespace
