#include "workspace/FooterRead.h"

#include <thread>

#include "db/Database.h"
#include "db/Query.h"
#include "db/Restart.h"
#include "db/Transaction.h"
#include "workspace/Footer.h"

namespace workspace {

std::vector<VendaRodape> LerVendasRodape(db::Query& q, db::Transaction& t, long long referencia,
                                         platform::Date hoje) {
  db::restartForReading(q, t);
  q.setSql(kSqlVendasRodape);
  q.param("Codigo").setInt(referencia);
  q.param("Desde").setDate(hoje.addDays(-kLimitesPeriodos[2]));
  q.open();
  std::vector<VendaRodape> vendas;
  for (; !q.eof(); q.next()) {
    auto F = [&q](const char* nome) -> const db::Field& { return q.field(nome); };
    vendas.push_back({F("data").asDate(), F("codigo").asInt(), F("tipo").asString(), F("pag").asInt(),
                      F("quant").asDouble(), F("vendas").asDouble(), F("lucro").asDouble()});
  }
  q.close();
  return vendas;
}

std::optional<ChegadaRodape> LerChegadaRodape(db::Query& q, db::Transaction& t, long long referencia) {
  db::restartForReading(q, t);
  q.setSql(kSqlChegadaRodape);
  q.param("codigo").setInt(referencia);
  q.open();
  std::optional<ChegadaRodape> chegada;
  if (!q.eof()) {
    chegada = ChegadaRodape{q.field("data").asDate(), q.field("quant").asString(),
                            q.field("estoque_anterior").asInt(), q.field("obs").asString(),
                            q.field("fornecedor").asString(), std::nullopt};
    if (const db::Field& custo = q.field("valor_unitario"); !custo.isNull()) chegada->custoUnitario = custo.asDouble();
  }
  q.close();
  return chegada;
}

std::optional<long long> LerEstoqueRodape(db::Query& q, db::Transaction& t, long long referencia) {
  db::restartForReading(q, t);
  q.setSql("select Estoque_Atual from Produtos where Codigo = :Codigo");
  q.param("Codigo").setInt(referencia);
  q.open();
  std::optional<long long> estoque;
  if (!q.eof()) estoque = q.field("Estoque_Atual").asInt();
  q.close();
  return estoque;
}

std::vector<LeituraDaLoja> LerLojasAoMesmoTempo(const std::vector<std::string>& bancos,
                                                const std::vector<std::string>& params, long long referencia,
                                                platform::Date hoje) {
  std::vector<LeituraDaLoja> lojas(bancos.size());
  std::vector<std::thread> leitores;
  leitores.reserve(bancos.size());
  auto lerLoja = [&](std::size_t i) {
    LeituraDaLoja& loja = lojas[i];
    try {
      db::Database conexao;
      conexao.setDatabaseName(bancos[i]);
      conexao.params() = params;
      conexao.connect();
      db::Transaction t(conexao);
      db::Query q(t);
      loja.leitura.vendas = LerVendasRodape(q, t, referencia, hoje);
      loja.leitura.chegada = LerChegadaRodape(q, t, referencia);
      loja.leitura.estoque = LerEstoqueRodape(q, t, referencia);
      q.close();
      t.commit();
    } catch (...) {
      loja.falha = std::current_exception();
    }
  };
  try {
    for (std::size_t i = 0; i < bancos.size(); ++i) leitores.emplace_back(lerLoja, i);
  } catch (...) {
    // No thread to be had: the readers started so far end first.
    for (std::thread& leitor : leitores) leitor.join();
    throw;
  }
  for (std::thread& leitor : leitores) leitor.join();
  return lojas;
}

}  // namespace workspace
