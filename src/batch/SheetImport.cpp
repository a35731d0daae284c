// The spreadsheet import of the list window ("Importar Excel"): the column
// map dialog, the choice of the workbook, then one list row per product of
// each sheet line of the list's store that receives something.
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "batch/ImportChecks.h"
#include "batch/TFormConfig.h"
#include "batch/TFrmLote.h"
#include "dataset/Table.h"
#include "workspace/ProcessState.h"
#include "sheet/Workbook.h"
#include "ui/FrontEnd.h"

namespace batch {

namespace {

std::string aparado(const std::string& s) {
  const auto inicio = s.find_first_not_of(" \t\r\n");
  if (inicio == std::string::npos) return "";
  const auto fim = s.find_last_not_of(" \t\r\n");
  return s.substr(inicio, fim - inicio + 1);
}

// Upper case of ASCII and Latin-1 letters in UTF-8 text (store codes).
std::string maiusculas(std::string s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    unsigned char& c = reinterpret_cast<unsigned char&>(s[i]);
    if (c >= 'a' && c <= 'z') {
      c = static_cast<unsigned char>(c - 'a' + 'A');
    } else if (c == 0xC3 && i + 1 < s.size()) {
      unsigned char& n = reinterpret_cast<unsigned char&>(s[i + 1]);
      if (n >= 0xA0 && n <= 0xBE && n != 0xB7) n = static_cast<unsigned char>(n - 0x20);
      ++i;
    }
  }
  return s;
}

// A cell of the sheet row being imported. An error value ("#N/A",
// "#VALUE!") stops the import: it is no price, code or flag.
class LinhaDaPlanilha {
 public:
  LinhaDaPlanilha(const sheet::Worksheet& aba, int linha) : aba_(aba), linha_(linha) {}

  LugarDaCelula lugar(const std::string& letra) const { return {aba_.name(), letra, linha_}; }

  const sheet::CellValue& celula(const std::string& letra) const {
    const sheet::CellValue& v = aba_.cell(letra, linha_);
    if (v.isError())
      throw std::runtime_error("A célula " + letra + std::to_string(linha_) + " contém o erro " + v.text());
    return v;
  }
  std::string texto(const std::string& letra) const { return celula(letra).asText(); }

  // A number rounded to the nearest whole number (ties to even), an empty
  // cell 0, a text that is a whole number.
  std::int32_t inteiro(const std::string& letra) const {
    const sheet::CellValue& v = celula(letra);
    if (v.isEmpty()) return 0;
    if (v.isNumber()) {
      const double r = std::nearbyint(v.number());
      if (!(r >= std::numeric_limits<std::int32_t>::min() && r <= std::numeric_limits<std::int32_t>::max()))
        throw dataset::DatasetError("'" + v.asText() + "' is not a valid integer value");
      return static_cast<std::int32_t>(r);
    }
    return dataset::parseInteger(v.asText());
  }

 private:
  const sheet::Worksheet& aba_;
  int linha_;
};

struct ProdutoDaLinha {
  std::int32_t codigo = 0;
  std::string descricao;
  double bravon[6] = {};
};

// The width of a text field of the list.
int largura(const dataset::Table& t, const std::string& campo) {
  for (const dataset::FieldDef& f : t.fields())
    if (f.name == campo) return f.width;
  return dataset::maxTextWidth;
}

const TTabela& secaoDoProduto(const MapaColunas& mapa, long long codigo) {
  static const TTabela nenhuma;
  Secao s;
  return secaoDoCodigo(codigo, s) ? mapa.tabela(s) : nenhuma;
}

// The product query of the import: the normal products, and the variants of
// the families the map gives prices or an S/N column to.
std::string sqlDosProdutos(const MapaColunas& mapa) {
  std::string tabelas = "'NR'";
  const std::pair<Secao, const char*> familias[] = {
      {Secao::T50000, "'50'"}, {Secao::T60000, "'60'"}, {Secao::T70000, "'70'"},
      {Secao::T80000, "'80'"}, {Secao::T90000, "'90'"}};
  for (auto [s, literal] : familias) {
    const TTabela& t = mapa.tabela(s);
    if (t.TemPrecos || !t.EntraSaiTabela.empty()) tabelas += std::string(", ") + literal;
  }
  return "SELECT CODIGO, NOME, TIPO, COR, FABRICANTE, BRAVON1, BRAVON2, BRAVON3, BRAVON4, BRAVON5, BRAVON6 "
         "FROM PRODUTOS WHERE CODIGO_REFERENCIA = :Codigo AND TABELA IN (" +
         tabelas + ") ORDER BY CODIGO";
}

}  // namespace

void TFrmLote::Button1Click(ui::Control&) {
  auto& st = workspace::state();
  auto& d = ui::dialogs();

  LerColunas();
  {
    TFormConfig config(arquivoColunas());
    config.Preencher(Colunas);
    if (config.showModal() != ui::modal::Ok) return;
  }
  LerColunas();
  st.LoteCalcular = Colunas.algumaTemPrecos();
  eNaoCalcular->setEnabled(st.LoteCalcular);
  MostrarPercentual();

  const std::string arquivo = EscolherArquivo(st.UltimaPlanilha);
  if (arquivo.empty()) return;
  st.UltimaPlanilha = arquivo;
  // Opening the workbook and its sheet fails before the list is touched.
  const sheet::Workbook livro(arquivo);
  const sheet::Worksheet& aba = livro.sheet(Colunas.NumeroAba);

  csDados.clear();
  DBGrid1->refresh();
  const std::string sql = sqlDosProdutos(Colunas);
  try {
    for (int r = Colunas.LinhaCabecalho + 1;; ++r) {
      const LinhaDaPlanilha linha(aba, r);
      const std::int32_t referencia = linha.inteiro(Colunas.ColunaCodigo);
      const std::string loja = maiusculas(aparado(linha.texto(Colunas.ColunaEmpresa)));
      if (loja == EmpresaLote) {
        // One read transaction serves every lookup of the import: ending
        // and starting one for each line only made each line wait for the
        // engine to record the end (read committed sees the same rows).
        Qry_Geral.close();
        if (!Tra_Geral.active()) Tra_Geral.start();
        Qry_Geral.setSql(sql);
        Qry_Geral.param("Codigo").setInt(referencia);
        Qry_Geral.open();
        std::vector<ProdutoDaLinha> produtos;
        for (; !Qry_Geral.eof(); Qry_Geral.next()) {
          ProdutoDaLinha p;
          p.codigo = static_cast<std::int32_t>(Qry_Geral.field("CODIGO").asInt());
          p.descricao = Qry_Geral.field("NOME").asString() + " " + Qry_Geral.field("TIPO").asString() + " " +
                        Qry_Geral.field("COR").asString();
          for (int i = 0; i < 6; ++i) p.bravon[i] = Qry_Geral.field("BRAVON" + std::to_string(i + 1)).asDouble();
          produtos.push_back(std::move(p));
        }
        Qry_Geral.close();

        if (produtos.empty()) d.error("Código " + std::to_string(referencia) + " não encontrado");
        for (const ProdutoDaLinha& p : produtos) {
          const TTabela& secao = secaoDoProduto(Colunas, p.codigo);
          const bool propria = p.codigo == referencia;
          double precos[6] = {};
          if (secao.TemPrecos)
            for (int i = 0; i < 6; ++i) {
              if (secao.Preco[i].empty()) continue;
              const sheet::CellValue& v = linha.celula(secao.Preco[i]);
              if (CelulaVazia(v)) continue;
              const LugarDaCelula lugar = linha.lugar(secao.Preco[i]);
              ConferirCelulaDePreco(lugar, v);
              precos[i] = dataset::parseFloat(v.asText());
              ConferirPreco(lugar, precos[i], i == 1 && secao.RegraPrecoCalculo, p.codigo, EmpresaLote);
            }
          std::string marca;
          if (!secao.EntraSaiTabela.empty() && !propria) {
            marca = maiusculas(aparado(linha.texto(secao.EntraSaiTabela)));
            ConferirLargura(linha.lugar(secao.EntraSaiTabela), marca, "Tabela", largura(csDados, "Tabela"));
          }
          if (secao.EntraTabela) marca = "S";
          std::string flags[5];
          std::optional<std::string> abc;
          if (propria) {
            for (int i = 0; i < 5; ++i) {
              if (Colunas.ColunaFlag[i].empty()) continue;
              const std::string campo = "Flag" + std::to_string(i + 1);
              flags[i] = linha.texto(Colunas.ColunaFlag[i]);
              ConferirFlag(linha.lugar(Colunas.ColunaFlag[i]), flags[i], campo);
              ConferirLargura(linha.lugar(Colunas.ColunaFlag[i]), flags[i], campo, largura(csDados, campo));
            }
            if (!Colunas.ColunaABC.empty()) {
              abc = linha.texto(Colunas.ColunaABC);
              ConferirLargura(linha.lugar(Colunas.ColunaABC), *abc, "ABC", largura(csDados, "ABC"));
            }
          }
          bool recebe = !marca.empty() || (abc && !abc->empty());
          for (double v : precos) recebe = recebe || v != 0;
          for (const std::string& f : flags) recebe = recebe || !f.empty();
          if (!recebe) continue;
          std::string quantidade;
          if (!secao.Quantidade.empty() && !propria) {
            quantidade = linha.texto(secao.Quantidade);
            ConferirLargura(linha.lugar(secao.Quantidade), quantidade, "Quantidade", largura(csDados, "Quantidade"));
          }

          csDados.append();
          csDados.field("CodRef").setInteger(referencia);
          csDados.field("Codigo").setInteger(p.codigo);
          csDados.field("Produto").setString(p.descricao);
          for (int i = 0; i < 6; ++i) {
            const std::string n = std::to_string(i + 1);
            csDados.field("Preco" + n).setFloat(p.bravon[i]);
            csDados.field("NovoPreco" + n).setFloat(precos[i]);
          }
          csDados.field("Perc").setInteger(static_cast<std::int32_t>(eValor->value()));
          csDados.field("Empresa").setString(loja);
          for (int i = 0; i < 5; ++i) csDados.field("Flag" + std::to_string(i + 1)).setString(flags[i]);
          csDados.field("ABC").setString(abc ? *abc : "-");
          csDados.field("Tabela").setString(marca);
          csDados.field("RegraPrecoCalculo").setBoolean(secao.RegraPrecoCalculo);
          csDados.field("Quantidade").setString(quantidade);
          csDados.post();
        }
      }
      d.processMessages();
      if (aparado(linha.texto(Colunas.ColunaCodigo)).empty()) break;
    }
  } catch (const std::exception& e) {
    csDados.cancel();
    Qry_Geral.close();
    Tra_Geral.abandon();
    DBGrid1->refresh();
    d.error(std::string("Erro: ") + e.what());
    return;
  }
  if (Tra_Geral.active()) Tra_Geral.commit();
  DBGrid1->refresh();
  AtualizarExecutar();
}

}  // namespace batch
