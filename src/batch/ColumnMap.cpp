#include "batch/ColumnMap.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "sheet/CellValue.h"
#include "stores/ProductFamily.h"

namespace batch {

namespace {

bool emBranco(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

const char* nomeDaSecao(Secao s) {
  switch (s) {
    case Secao::Normal: return "NORMAL";
    case Secao::T50000: return "50000";
    case Secao::T60000: return "60000";
    case Secao::T70000: return "70000";
    case Secao::T80000: return "80000";
    case Secao::T90000: return "90000";
  }
  return "";
}

bool secaoDoCodigo(long long codigo, Secao& secao) {
  const std::optional<stores::Family> f = stores::familyOf(codigo);
  if (!f) return false;
  // The sections are in the families' order.
  secao = kSecoes[static_cast<std::size_t>(*f)];
  return true;
}

bool temQuantidade(Secao s) { return s != Secao::Normal && s != Secao::T90000; }

bool MapaColunas::algumaTemPrecos() const {
  for (const TTabela& t : tabelas)
    if (t.TemPrecos) return true;
  return false;
}

bool TemColunaPreco(const TTabela& t) {
  for (const std::string& letra : t.Preco)
    if (!emBranco(letra)) return true;
  return false;
}

bool CelulaVazia(const sheet::CellValue& v) {
  if (v.isEmpty()) return true;
  if (v.isText()) return v.text().empty();
  if (v.isNumber()) return v.number() == 0;
  return false;
}

std::string arquivoColunas() { return platform::executableFolder() + "config_columns.ini"; }

void LerColunas(MapaColunas& mapa, const std::string& arquivo) {
  if (!platform::fileExists(arquivo)) return;
  const platform::IniFile ini(arquivo);
  mapa.LinhaCabecalho = ini.readInteger("LINHA", "Cabecalho", 1);
  mapa.NumeroAba = ini.readInteger("ABA", "Aba", 1);
  mapa.ColunaCodigo = ini.readString("COLUNA", "Codigo", "");
  mapa.ColunaEmpresa = ini.readString("COLUNA", "Empresa", "");
  for (int i = 0; i < 5; ++i) mapa.ColunaFlag[i] = ini.readString("COLUNA", "Flag" + std::to_string(i + 1), "");
  mapa.ColunaABC = ini.readString("COLUNA", "ABC", "");
  for (Secao s : kSecoes) {
    const std::string secao = nomeDaSecao(s);
    TTabela& t = mapa.tabela(s);
    for (int i = 0; i < 6; ++i) t.Preco[i] = ini.readString(secao, "Preco" + std::to_string(i + 1), "");
    if (s == Secao::Normal) {
      t.EntraTabela = false;
      t.TemPrecos = TemColunaPreco(t);
      t.RegraPrecoCalculo = ini.readBool(secao, "RegraPrecoCalculo", true);
      continue;
    }
    t.EntraSaiTabela = ini.readString(secao, "EntraSaiTabela", "");
    t.EntraTabela = TemColunaPreco(t);
    t.TemPrecos = t.EntraTabela;
    t.RegraPrecoCalculo = ini.readBool(secao, "RegraPrecoCalculo", true);
    if (temQuantidade(s)) t.Quantidade = ini.readString(secao, "Quantidade", "");
  }
}

}  // namespace batch
