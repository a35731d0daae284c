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
#include "platform/Paths.h"
#include "workspace/ProcessState.h"
#include "sheet/Workbook.h"
#include "ui/FrontEnd.h"

namespace batch {

namespace {

std::string trimmed(const std::string& s) {
  const auto startPos = s.find_first_not_of(" \t\r\n");
  if (startPos == std::string::npos) return "";
  const auto endPos = s.find_last_not_of(" \t\r\n");
  return s.substr(startPos, endPos - startPos + 1);
}

// Upper case of ASCII and Latin-1 letters in UTF-8 text (store codes).
std::string capitals(std::string s) {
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
class LineOfSheet {
 public:
  LineOfSheet(const sheet::Worksheet& tab, int line) : sheet_(tab), line_(line) {}

  PlaceOfCell place(const std::string& letter) const { return {sheet_.name(), letter, line_}; }

  const sheet::CellValue& cell_(const std::string& letter) const {
    const sheet::CellValue& v = sheet_.cell(letter, line_);
    if (v.isError())
      throw std::runtime_error("A célula " + letter + std::to_string(line_) + " contém o erro " + v.text());
    return v;
  }
  std::string texto(const std::string& letter) const { return cell_(letter).asText(); }

 private:
  const sheet::Worksheet& sheet_;
  int line_;
};

struct ProductOfLine {
  std::int32_t codigo = 0;
  std::string description;
  double bravon[6] = {};
};

// The width of a text field of the list.
int fieldWidth(const dataset::Table& t, const std::string& fieldName) {
  for (const dataset::FieldDef& f : t.fields())
    if (f.name == fieldName) return f.width;
  return dataset::maxTextWidth;
}

// The positions of the list's fields that the import writes, found once
// for the whole import.
struct FieldsOfList {
  explicit FieldsOfList(dataset::Table& t)
      : codRef(position(t, "CodRef")),
        codigo(position(t, "Codigo")),
        produto(position(t, "Produto")),
        perc(position(t, "Perc")),
        empresa(position(t, "Empresa")),
        abc(position(t, "ABC")),
        tabela(position(t, "Tabela")),
        rule(position(t, "RegraPrecoCalculo")),
        quantidade(position(t, "Quantidade")),
        widthAbc(fieldWidth(t, "ABC")),
        widthTable(fieldWidth(t, "Tabela")),
        widthQuantity(fieldWidth(t, "Quantidade")) {
    for (int i = 0; i < 6; ++i) {
      preco[i] = position(t, "Preco" + std::to_string(i + 1));
      newPrice[i] = position(t, "NovoPreco" + std::to_string(i + 1));
    }
    for (int i = 0; i < 5; ++i) {
      flag[i] = position(t, "Flag" + std::to_string(i + 1));
      widthFlag[i] = fieldWidth(t, "Flag" + std::to_string(i + 1));
    }
  }
  // Throws DatasetError "Field 'X' not found" for a field the list lacks.
  static int position(dataset::Table& t, const std::string& nome) { return t.field(nome).index(); }

  int codRef, codigo, produto, perc, empresa, abc, tabela, rule, quantidade;
  int preco[6], newPrice[6], flag[5];
  int widthAbc, widthTable, widthQuantity, widthFlag[5];
};

// The positions of the product query's columns, found at its first open.
struct ColumnsOfProduct {
  explicit ColumnsOfProduct(const db::Query& q)
      : codigo(position(q, "CODIGO")), nome(position(q, "NOME")), tipo(position(q, "TIPO")), colour(position(q, "COR")) {
    for (int i = 0; i < 6; ++i) bravon[i] = position(q, "BRAVON" + std::to_string(i + 1));
  }
  // Throws DbError "Field 'X' not found" for a column the query lacks.
  static int position(const db::Query& q, const std::string& nome) {
    const int i = q.fieldIndex(nome);
    if (i < 0) q.field(nome);
    return i;
  }

  int codigo, nome, tipo, colour, bravon[6];
};

const TTabela& sectionOfProduct(const MapColumns& map, long long codigo) {
  static const TTabela no;
  PriceSection s;
  return sectionOfCode(codigo, s) ? map.tabela(s) : no;
}

// The product query of the import: the normal products, and the variants of
// the families the map gives prices or an S/N column to.
std::string sqlOfProducts(const MapColumns& map) {
  std::string tables = "'NR'";
  const std::pair<PriceSection, const char*> families[] = {
      {PriceSection::T50000, "'50'"}, {PriceSection::T60000, "'60'"}, {PriceSection::T70000, "'70'"},
      {PriceSection::T80000, "'80'"}, {PriceSection::T90000, "'90'"}};
  for (auto [s, literal] : families) {
    const TTabela& t = map.tabela(s);
    if (t.TemPrecos || !t.EntraSaiTabela.empty()) tables += std::string(", ") + literal;
  }
  return "SELECT CODIGO, NOME, TIPO, COR, FABRICANTE, BRAVON1, BRAVON2, BRAVON3, BRAVON4, BRAVON5, BRAVON6 "
         "FROM PRODUTOS WHERE CODIGO_REFERENCIA = :Codigo AND TABELA IN (" +
         tables + ") ORDER BY CODIGO";
}

}  // namespace

void TFrmLote::Button1Click(ui::Control&) {
  auto& st = workspace::state();
  auto& d = ui::dialogs();

  LerColunas();
  {
    TFormConfig config(fileColumns());
    config.Fill(Columns);
    if (config.showModal() != ui::modal::Ok) return;
  }
  LerColunas();
  st.LoteCalcular = Columns.someHasPrices();
  eNaoCalcular->setEnabled(st.LoteCalcular);
  ShowPercentage();

  const std::string filePath = ChooseFile(st.UltimaPlanilha);
  if (filePath.empty()) return;
  st.UltimaPlanilha = filePath;
  // Opening the workbook and its sheet fails before the list is touched.
  const sheet::Workbook book(platform::utf8Path(filePath));
  const sheet::Worksheet& tab = book.sheet(Columns.NumeroAba);

  csDados.clear();
  DBGrid1->refresh();
  const std::string sql = sqlOfProducts(Columns);
  const FieldsOfList fieldList(csDados);
  std::optional<ColumnsOfProduct> colunas;
  try {
    for (int r = Columns.LinhaCabecalho + 1;; ++r) {
      const LineOfSheet line(tab, r);
      // A blank code ends the list; before the last line holding anything it
      // would drop the lines after it without a word.
      const sheet::CellValue& codeCell = line.cell_(Columns.ColunaCodigo);
      if (trimmed(codeCell.asText()).empty()) {
        if (r < tab.lastRow()) RefuseBlankCode(line.place(Columns.ColunaCodigo), tab.lastRow() - r);
        break;
      }
      const std::int32_t reference = CheckCode(line.place(Columns.ColunaCodigo), codeCell);
      const std::string loja = capitals(trimmed(line.texto(Columns.ColunaEmpresa)));
      if (loja == EmpresaLote) {
        // The attachment's reading transaction serves every lookup of the
        // import: ending and starting one for each line only made each line
        // wait for the engine to record the end (read committed sees the
        // same rows).
        Qry_Geral.close();
        if (!Tra_Geral.active()) Tra_Geral.startReading();
        if (Qry_Geral.sql() != sql) Qry_Geral.setSql(sql);
        Qry_Geral.param("Codigo").setInt(reference);
        Qry_Geral.open();
        if (!colunas) colunas.emplace(Qry_Geral);
        std::vector<ProductOfLine> products;
        for (; !Qry_Geral.eof(); Qry_Geral.next()) {
          ProductOfLine p;
          p.codigo = static_cast<std::int32_t>(Qry_Geral.field(colunas->codigo).asInt());
          p.description = Qry_Geral.field(colunas->nome).asString() + " " + Qry_Geral.field(colunas->tipo).asString() +
                        " " + Qry_Geral.field(colunas->colour).asString();
          for (int i = 0; i < 6; ++i) p.bravon[i] = Qry_Geral.field(colunas->bravon[i]).asDouble();
          products.push_back(std::move(p));
        }
        Qry_Geral.close();

        if (products.empty()) d.error("Código " + std::to_string(reference) + " não encontrado");
        for (const ProductOfLine& p : products) {
          const TTabela& section = sectionOfProduct(Columns, p.codigo);
          const bool own = p.codigo == reference;
          double prices[6] = {};
          if (section.TemPrecos)
            for (int i = 0; i < 6; ++i) {
              if (section.Preco[i].empty()) continue;
              const sheet::CellValue& v = line.cell_(section.Preco[i]);
              if (CelulaVazia(v)) continue;
              const PlaceOfCell place = line.place(section.Preco[i]);
              CheckCellOfPrice(place, v);
              prices[i] = dataset::parseFloat(v.asText());
              CheckPrice(place, prices[i], i == 1 && section.RegraPrecoCalculo, p.codigo, EmpresaLote);
            }
          std::string mark;
          if (!section.EntraSaiTabela.empty() && !own) {
            mark = capitals(trimmed(line.texto(section.EntraSaiTabela)));
            CheckWidth(line.place(section.EntraSaiTabela), mark, "Tabela", fieldList.widthTable);
          }
          if (section.EntraTabela) mark = "S";
          std::string flags[5];
          std::optional<std::string> abc;
          if (own) {
            for (int i = 0; i < 5; ++i) {
              if (Columns.ColumnFlag[i].empty()) continue;
              const std::string fieldName = "Flag" + std::to_string(i + 1);
              flags[i] = line.texto(Columns.ColumnFlag[i]);
              CheckFlag(line.place(Columns.ColumnFlag[i]), flags[i], fieldName);
              CheckWidth(line.place(Columns.ColumnFlag[i]), flags[i], fieldName, fieldList.widthFlag[i]);
            }
            if (!Columns.ColunaABC.empty()) {
              abc = line.texto(Columns.ColunaABC);
              CheckWidth(line.place(Columns.ColunaABC), *abc, "ABC", fieldList.widthAbc);
            }
          }
          bool receives = !mark.empty() || (abc && !abc->empty());
          for (double v : prices) receives = receives || v != 0;
          for (const std::string& f : flags) receives = receives || !f.empty();
          if (!receives) continue;
          std::string quantidade;
          if (!section.Quantidade.empty() && !own) {
            quantidade = CheckQuantity(line.place(section.Quantidade), line.cell_(section.Quantidade));
            CheckWidth(line.place(section.Quantidade), quantidade, "Quantidade", fieldList.widthQuantity);
          }

          csDados.append();
          csDados.field(fieldList.codRef).setInteger(reference);
          csDados.field(fieldList.codigo).setInteger(p.codigo);
          csDados.field(fieldList.produto).setString(p.description);
          for (int i = 0; i < 6; ++i) {
            csDados.field(fieldList.preco[i]).setFloat(p.bravon[i]);
            csDados.field(fieldList.newPrice[i]).setFloat(prices[i]);
          }
          csDados.field(fieldList.perc).setInteger(static_cast<std::int32_t>(eValor->value()));
          csDados.field(fieldList.empresa).setString(loja);
          for (int i = 0; i < 5; ++i) csDados.field(fieldList.flag[i]).setString(flags[i]);
          csDados.field(fieldList.abc).setString(abc ? *abc : "-");
          csDados.field(fieldList.tabela).setString(mark);
          csDados.field(fieldList.rule).setBoolean(section.RegraPrecoCalculo);
          csDados.field(fieldList.quantidade).setString(quantidade);
          csDados.post();
        }
      }
      d.processMessages();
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
  UpdateRun();
}

}  // namespace batch
