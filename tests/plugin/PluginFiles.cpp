/*
 * Supplies the options for opening the window as the host does and small helpers that read the
 * log, edit the configuration and swap the rights rows. Each helper finds its file or database
 * through the StoreFixture passed in, so a test touches only its own copies.
 */
#include "PluginFiles.h"

#include <fstream>
#include <iterator>

#include "platform/IniFile.h"

namespace plugintest {

testsupport::MainWindowOptions hostOpening(const std::string& user) {
  testsupport::MainWindowOptions o;
  o.as(user).lenient();
  o.caption = "Prelvanto - Cálculo de Preços";
  o.libraryId = 7;
  return o;
}

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string errorLogPath(const testsupport::StoreFixture& stores) {
  return (stores.folder() / "VOQError.log").string();
}

void setDbConfig(const testsupport::StoreFixture& stores, const std::string& key, const std::string& value) {
  platform::IniFile(stores.dbconfigPath().string()).writeString("DB", key, value);
}

void replaceRights(const testsupport::StoreFixture& stores, const std::vector<RightRow>& rows) {
  const std::string suporte = stores.supportPath();
  // Old rows are removed before the inserts, so the ids given may repeat earlier ones.
  stores.execute(suporte, "delete from Propriedade");
  for (const RightRow& r : rows)
    stores.execute(suporte, "insert into Propriedade (ID, NOME, VALOR) values (:id, :nome, :valor)",
                   {{"id", r.id}, {"nome", r.nome}, {"valor", r.valor}});
}

}  // namespace plugintest
