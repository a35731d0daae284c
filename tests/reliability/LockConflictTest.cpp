// Two connections price the same product at once: another clerk's save has
// updated the product row and commits while this window's save waits for
// the row. The waiting update fails with the client's update conflict,
// whose text holds "deadlock"; TratarErro reopens the connection before it
// shows the box; the other clerk's committed prices stay, and repeating F5
// saves this window's prices.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "PluginFiles.h"
#include "StatusHook.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "plugin/ErrorReport.h"
#include "schema/DemoCatalogue.h"
#include "support/StoreFixture.h"
#include "workspace/TFormPrincipal.h"

namespace reliabilitytest {
namespace {

constexpr int kProduct = schema::demo::kWalkThrough;

using LockConflict = testsupport::StoreTest;

TEST_F(LockConflict, AConflictWithAnotherSaveReconnectsBeforeTheBoxAndRepeatingTheSaveSucceeds) {
  const std::string path = stores.storePath("TABRELIO");
  testsupport::MainWindow clerk(stores, plugintest::hostOpening());
  auto& w = clerk.w();
  clerk.pickStore("TABRELIO");
  clerk.load(kProduct);
  clerk.fill("VlCalculado2", "185,00");
  const double our1 = w.num("VlCalculado1").value();

  // The other clerk's save, not yet committed.
  db::Database outra;
  outra.setDatabaseName(path);
  outra.params() = testsupport::StoreFixture::params();
  outra.connect();
  db::Transaction saveOfOther(outra);
  db::Query update(saveOfOther);
  update.setSql("update Produtos set Bravon1 = 170, Bravon2 = 177, Bravon3 = 178, Bravon4 = 179 where Codigo = :c");
  update.param("c").setInt(kProduct);
  update.execute();
  const auto connection = w.AIBVOQ.attachmentId();
  bool reopenedBeforeOfBox = false;
  clerk.dialogs().onShown = [&](const ui::ShownDialog&) {
    reopenedBeforeOfBox = w.AIBVOQ.connected() && w.AIBVOQ.attachmentId() != connection;
  };
  clerk.boxesSinceLastLook();
  const auto errors = plugin::ErrorsReported();
  {
    // The other save commits half a second after this window's run starts
    // writing: by then its first update waits for the row.
    std::thread commit;
    StatusHook startPos(w, "Aguarde.... Gravando Produtos", [&] {
      commit = std::thread([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        saveOfOther.commit();
      });
    });
    clerk.press(ui::Key::F5);
    ASSERT_TRUE(commit.joinable()) << "the run started writing";
    commit.join();
  }
  clerk.dialogs().onShown = nullptr;

  EXPECT_EQ(plugin::ErrorsReported(), errors + 1);
  const auto boxes = clerk.boxesSinceLastLook();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("deadlock"), std::string::npos) << boxes[0];
  EXPECT_NE(boxes[0].find("update conflicts with concurrent update"), std::string::npos) << boxes[0];
  EXPECT_TRUE(reopenedBeforeOfBox) << "the connection is reopened before the box";
  EXPECT_EQ(w.AIBVOQ.databaseName(), path);
  const std::string log = plugintest::readBytes(plugintest::errorLogPath(stores));
  EXPECT_NE(log.find("deadlock"), std::string::npos) << log;
  // The other clerk's committed save is whole.
  const auto line = stores.queryRow(path, "select Bravon1, Bravon2, Bravon3, Bravon4 from Produtos where Codigo = :c",
                                     {{"c", kProduct}});
  EXPECT_EQ(line.asDouble("Bravon1"), 170);
  EXPECT_EQ(line.asDouble("Bravon2"), 177);
  EXPECT_EQ(line.asDouble("Bravon4"), 179);

  // Repeating the action saves.
  const long long records =
      stores.queryInt(path, "select count(*) from log_calculo where Codigo = :c", {{"c", kProduct}});
  clerk.press(ui::Key::F5);
  EXPECT_EQ(plugin::ErrorsReported(), errors + 1) << plugin::LastErrorReported();
  EXPECT_TRUE(clerk.boxesSinceLastLook().empty());
  EXPECT_EQ(stores.queryDouble(path, "select Bravon2 from Produtos where Codigo = :c", {{"c", kProduct}}), 185.0);
  EXPECT_EQ(stores.queryDouble(path, "select Bravon1 from Produtos where Codigo = :c", {{"c", kProduct}}), our1);
  EXPECT_EQ(stores.queryInt(path, "select count(*) from log_calculo where Codigo = :c", {{"c", kProduct}}),
            records + 1);
}

}  // namespace
}  // namespace reliabilitytest
