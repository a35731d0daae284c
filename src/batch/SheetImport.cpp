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

// The positions of the list's fields that the import writes, found once
// for the whole import.
struct CamposDaLista {
  explicit CamposDaLista(dataset::Table& t)
      : codRef(posicao(t, "CodRef")),
        codigo(posicao(t, "Codigo")),
        produto(posicao(t, "Produto")),
        perc(posicao(t, "Perc")),
        empresa(posicao(t, "Empresa")),
        abc(posicao(t, "ABC")),
        tabela(posicao(t, "Tabela")),
        regra(posicao(t, "RegraPrecoCalculo")),
        quantidade(posicao(t, "Quantidade")),
        larguraAbc(largura(t, "ABC")),
        larguraTabela(largura(t, "Tabela")),
        larguraQuantidade(largura(t, "Quantidade")) {
    for (int i = 0; i < 6; ++i) {
      preco[i] = posicao(t, "Preco" + std::to_string(i + 1));
      novoPreco[i] = posicao(t, "NovoPreco" + std::to_string(i + 1));
    }
    for (int i = 0; i < 5; ++i) {
      flag[i] = posicao(t, "Flag" + std::to_string(i + 1));
      larguraFlag[i] = largura(t, "Flag" + std::to_string(i + 1));
    }
  }
  // Throws DatasetError "Field 'X' not found" for a field the list lacks.
  static int posicao(dataset::Table& t, const std::string& nome) { return t.field(nome).index(); }

  int codRef, codigo, produto, perc, empresa, abc, tabela, regra, quantidade;
  int preco[6], novoPreco[6], flag[5];
  int larguraAbc, larguraTabela, larguraQuantidade, larguraFlag[5];
};

// The positions of the product query's columns, found at its first open.
struct ColunasDoProduto {
  explicit ColunasDoProduto(const db::Query& q)
      : codigo(posicao(q, "CODIGO")), nome(posicao(q, "NOME")), tipo(posicao(q, "TIPO")), cor(posicao(q, "COR")) {
    for (int i = 0; i < 6; ++i) bravon[i] = posicao(q, "BRAVON" + std::to_string(i + 1));
  }
  // Throws DbError "Field 'X' not found" for a column the query lacks.
  static int posicao(const db::Query& q, const std::string& nome) {
    const int i = q.fieldIndex(nome);
    if (i < 0) q.field(nome);
    return i;
  }

  int codigo, nome, tipo, cor, bravon[6];
};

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
  const CamposDaLista campos(csDados);
  std::optional<ColunasDoProduto> colunas;
  try {
    for (int r = Colunas.LinhaCabecalho + 1;; ++r) {
      const LinhaDaPlanilha linha(aba, r);
      const std::int32_t referencia = linha.inteiro(Colunas.ColunaCodigo);
      const std::string loja = maiusculas(aparado(linha.texto(Colunas.ColunaEmpresa)));
      if (loja == EmpresaLote) {
        // The attachment's reading transaction serves every lookup of the
        // import: ending and starting one for each line only made each line
        // wait for the engine to record the end (read committed sees the
        // same rows).
        Qry_Geral.close();
        if (!Tra_Geral.active()) Tra_Geral.startReading();
        if (Qry_Geral.sql() != sql) Qry_Geral.setSql(sql);
        Qry_Geral.param("Codigo").setInt(referencia);
        Qry_Geral.open();
        if (!colunas) colunas.emplace(Qry_Geral);
        std::vector<ProdutoDaLinha> produtos;
        for (; !Qry_Geral.eof(); Qry_Geral.next()) {
          ProdutoDaLinha p;
          p.codigo = static_cast<std::int32_t>(Qry_Geral.field(colunas->codigo).asInt());
          p.descricao = Qry_Geral.field(colunas->nome).asString() + " " + Qry_Geral.field(colunas->tipo).asString() +
                        " " + Qry_Geral.field(colunas->cor).asString();
          for (int i = 0; i < 6; ++i) p.bravon[i] = Qry_Geral.field(colunas->bravon[i]).asDouble();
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
            ConferirLargura(linha.lugar(secao.EntraSaiTabela), marca, "Tabela", campos.larguraTabela);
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
              ConferirLargura(linha.lugar(Colunas.ColunaFlag[i]), flags[i], campo, campos.larguraFlag[i]);
            }
            if (!Colunas.ColunaABC.empty()) {
              abc = linha.texto(Colunas.ColunaABC);
              ConferirLargura(linha.lugar(Colunas.ColunaABC), *abc, "ABC", campos.larguraAbc);
            }
          }
          bool recebe = !marca.empty() || (abc && !abc->empty());
          for (double v : precos) recebe = recebe || v != 0;
          for (const std::string& f : flags) recebe = recebe || !f.empty();
          if (!recebe) continue;
          std::string quantidade;
          if (!secao.Quantidade.empty() && !propria) {
            quantidade = linha.texto(secao.Quantidade);
            ConferirLargura(linha.lugar(secao.Quantidade), quantidade, "Quantidade", campos.larguraQuantidade);
          }

          csDados.append();
          csDados.field(campos.codRef).setInteger(referencia);
          csDados.field(campos.codigo).setInteger(p.codigo);
          csDados.field(campos.produto).setString(p.descricao);
          for (int i = 0; i < 6; ++i) {
            csDados.field(campos.preco[i]).setFloat(p.bravon[i]);
            csDados.field(campos.novoPreco[i]).setFloat(precos[i]);
          }
          csDados.field(campos.perc).setInteger(static_cast<std::int32_t>(eValor->value()));
          csDados.field(campos.empresa).setString(loja);
          for (int i = 0; i < 5; ++i) csDados.field(campos.flag[i]).setString(flags[i]);
          csDados.field(campos.abc).setString(abc ? *abc : "-");
          csDados.field(campos.tabela).setString(marca);
          csDados.field(campos.regra).setBoolean(secao.RegraPrecoCalculo);
          csDados.field(campos.quantidade).setString(quantidade);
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
