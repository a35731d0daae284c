#include "workspace/FooterRead.h"

#include <condition_variable>
#include <mutex>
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

void LerLojasAoMesmoTempo(const std::vector<std::string>& bancos, const std::vector<std::string>& params,
                          long long referencia, platform::Date hoje,
                          const std::function<void(std::size_t, const LeituraDaLoja&)>& aoLer) {
  std::vector<LeituraDaLoja> lojas(bancos.size());
  std::mutex guarda;
  std::condition_variable lida;
  std::vector<char> pronta(bancos.size(), 0);
  auto lerLoja = [&](std::size_t i) {
    LeituraDaLoja& loja = lojas[i];
    try {
      db::Database conexao;
      conexao.setDatabaseName(bancos[i]);
      conexao.params() = params;
      conexao.setPageBuffers(kChainReaderPageBuffers);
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
    {
      std::lock_guard<std::mutex> trava(guarda);
      pronta[i] = 1;
    }
    lida.notify_all();
  };
  // Every reader ends before this returns, whichever way it returns (no
  // thread to be had, or `aoLer` throwing).
  std::vector<std::thread> leitores;
  struct Juntar {
    std::vector<std::thread>& leitores;
    ~Juntar() {
      for (std::thread& leitor : leitores)
        if (leitor.joinable()) leitor.join();
    }
  } juntar{leitores};
  leitores.reserve(bancos.size());
  for (std::size_t i = 0; i < bancos.size(); ++i) leitores.emplace_back(lerLoja, i);
  for (std::size_t i = 0; i < bancos.size(); ++i) {
    {
      std::unique_lock<std::mutex> trava(guarda);
      lida.wait(trava, [&] { return pronta[i] != 0; });
    }
    aoLer(i, lojas[i]);
    lojas[i] = LeituraDaLoja{};  // added: its rows are needed no more
  }
}

}  // namespace workspace
