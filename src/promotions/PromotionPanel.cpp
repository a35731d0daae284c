// The promotion panel: the five boxes with their insert and delete paths
// and couplings, the mouse-down rule, the code labels, disabling and
// enabling the panel, and filling the promotion row at a product load.
#include "promotions/PromotionPanel.h"

#include <string>
#include <vector>

#include "db/Restart.h"
#include "platform/Utf8.h"
#include "promotions/PromotionStatements.h"
#include "stores/ProductFamily.h"
#include "ui/Form.h"
#include "workspace/Footer.h"
#include "workspace/NumberText.h"
#include "workspace/ProcessState.h"
#include "workspace/PromotionTables.h"
#include "workspace/TFormPrincipal.h"

namespace promotions {

using workspace::CampoTabela;
using workspace::TabelaPromocao;
using workspace::TabelasPromocao;
using workspace::TFormPrincipal;

namespace {

const TabelaPromocao& tabela(const std::string& nome) {
  for (const TabelaPromocao& t : TabelasPromocao())
    if (t.nome == nome) return t;
  throw std::logic_error("no promotion table " + nome);
}

void habilitarCampos(TFormPrincipal& w, const TabelaPromocao& t, bool habilitar) {
  for (const auto* campos : {&t.precos, &t.quantidades})
    for (const CampoTabela& c : *campos) w.control(c.campo).setEnabled(habilitar);
}

void inserir(TFormPrincipal& w, const TabelaPromocao& t, const std::string& codigo) {
  db::restartForReading(w.Qry_Geral, w.Tra_Geral);
  w.Qry_Geral.setSql(
      "select codigo, Bravon1, Bravon2, Bravon3, Bravon4, quant1, quant2, quant3, quant4, Codigo_Referencia "
      "from Produtos where Codigo = :Codigo");
  w.Qry_Geral.param("Codigo").setString(codigo);
  w.Qry_Geral.open();
  // A code without a product row gives zero prices and quantities.
  double valor[4] = {};
  long long quant[4] = {};
  long long referencia = 0;
  if (!w.Qry_Geral.eof()) {
    for (int i = 0; i < 4; ++i) {
      valor[i] = w.Qry_Geral.field("Bravon" + std::to_string(i + 1)).asDouble();
      quant[i] = w.Qry_Geral.field("quant" + std::to_string(i + 1)).asInt();
    }
    referencia = w.Qry_Geral.field("Codigo_Referencia").asInt();
  }
  db::restart(w.Qry_Geral, w.Tra_Geral);
  w.Qry_Geral.setSql(
      "insert into Tabela (Quant1, Quant2, Quant3, Quant4, Valor1, Valor2, Valor3, Valor4, Codigo, Promocao, "
      "CodRef, loja) values (:Quant1, :Quant2, :Quant3, :Quant4, :Valor1, :Valor2, :Valor3, :Valor4, :Codigo, "
      ":Promocao, :CodRef, :loja)");
  for (int i = 0; i < 4; ++i) {
    w.Qry_Geral.param("Quant" + std::to_string(i + 1)).setInt(quant[i]);
    w.Qry_Geral.param("Valor" + std::to_string(i + 1)).setDouble(valor[i]);
  }
  w.Qry_Geral.param("Codigo").setString(codigo);
  w.Qry_Geral.param("Promocao").setString(t.nome);
  w.Qry_Geral.param("CodRef").setInt(referencia);
  w.Qry_Geral.param("loja").setString("PELUNDA");
  w.Qry_Geral.execute();
  w.Tra_Geral.commit();
}

void excluir(TFormPrincipal& w, const TabelaPromocao& t, const std::string& codigo) {
  try {
    db::restart(w.Qry_Geral, w.Tra_Geral);
    const std::string cod80 = w.Label118->caption();
    if (t.nome == "60000" && platform::utf8Length(cod80) == 7) {
      // The 80000 table follows the 60000 one out.
      w.Qry_Geral.setSql("delete from Tabela Where Codigo in (:Codigo, :Cod80)");
      w.Qry_Geral.param("Cod80").setString(cod80);
    } else {
      w.Qry_Geral.setSql("delete from Tabela where Codigo = :Codigo");
    }
    w.Qry_Geral.param("Codigo").setString(codigo);
    w.Qry_Geral.execute();
    w.Tra_Geral.commit();
  } catch (...) {
    // The delete path reports nothing (a code label without a code, a lost
    // connection): the fields are disabled all the same.
    try {
      w.Tra_Geral.rollback();
    } catch (...) {
    }
  }
}

}  // namespace

bool ProdutoEmPromocao(TFormPrincipal& w, long long codigo) {
  db::restartForReading(w.qry_Geral2, w.tra_Geral2);
  w.qry_Geral2.setSql(kEmPromocao);
  w.qry_Geral2.param("Codigo").setInt(codigo);
  w.qry_Geral2.open();
  const bool emPromocao = !w.qry_Geral2.eof();
  w.qry_Geral2.close();
  return emPromocao;
}

void CliqueTabela(TFormPrincipal& w, const TabelaPromocao& t) {
  if (!workspace::state().ProdutoCarregado) return;
  w.MostrarStatus("Gravando dados na loja " + w.eLojas->text() + t.legenda);
  const std::string codigo = w.label(t.rotulo).caption();
  if (w.check(t.caixa).checked() && platform::utf8Length(codigo) == 7) {
    inserir(w, t, codigo);
    habilitarCampos(w, t, true);
    if (t.nome == "50000") {
      w.Label84->setEnabled(true);
      w.cb80000->setChecked(true);
    }
  } else {
    excluir(w, t, codigo);
    habilitarCampos(w, t, false);
    if (t.nome == "50000" || t.nome == "60000") w.cb80000->setChecked(false);
  }
  w.Panel1->setVisible(false);
}

void tableBoxClick(TFormPrincipal& w, const std::string& table) { CliqueTabela(w, tabela(table)); }

// A mouse press on a box: the click that follows is a person's and acts.
void tableBoxMouseDown(TFormPrincipal&) { workspace::state().ProdutoCarregado = true; }

// A code label (in the row or in a block of the general footer): the code
// the clicked label shows into eCodigo, so Enter loads the table product.
// A block's label shows its store's code; the row's labels are empty while
// the general footer shows.
void codeLabelClick(TFormPrincipal& w, const ui::Control& label) {
  w.eCodigo->setText(label.caption());
  w.eCodigo->setFocus();
}

void DesativarPromocoes(TFormPrincipal& w) {
  for (const TabelaPromocao& t : TabelasPromocao()) {
    ui::CheckBox& caixa = w.check(t.caixa);
    caixa.setChecked(false);
    CliqueTabela(w, t);
    caixa.setEnabled(false);
    w.control(t.rotulo).setEnabled(false);
  }
  for (const std::string& campo : workspace::CamposDaLinha()) w.control(campo).setEnabled(false);
}

void AtivarPromocoes(TFormPrincipal& w) {
  workspace::state().ProdutoCarregado = false;
  for (const TabelaPromocao& t : TabelasPromocao()) {
    for (const auto* campos : {&t.precos, &t.quantidades})
      for (const CampoTabela& c : *campos) w.control(c.campo).setEnabled(true);
    w.control(t.caixa).setEnabled(true);
    w.control(t.rotulo).setEnabled(true);
  }
}

void CarregarPromocoes(TFormPrincipal& w) {
  struct Linha {
    long long codigo;
    double bravon[4];
    long long quant[4];
    long long estoque;
  };
  db::restartForReading(w.Qry_Geral, w.Tra_Geral);
  w.Qry_Geral.setSql(kProdutosDaReferencia);
  w.Qry_Geral.param("Codigo").setInt(workspace::CodigoReferencia(w));
  w.Qry_Geral.open();
  std::vector<Linha> linhas;
  for (; !w.Qry_Geral.eof(); w.Qry_Geral.next()) {
    Linha l{w.Qry_Geral.field("Codigo").asInt(), {}, {}, w.Qry_Geral.field("Estoque_Atual").asInt()};
    for (int i = 0; i < 4; ++i) {
      l.bravon[i] = w.Qry_Geral.field("Bravon" + std::to_string(i + 1)).asDouble();
      l.quant[i] = w.Qry_Geral.field("Quant" + std::to_string(i + 1)).asInt();
    }
    linhas.push_back(l);
  }
  w.Qry_Geral.close();

  workspace::state().ProdutoCarregado = false;
  for (const Linha& l : linhas) {
    w.MostrarStatus("Rodapé... Informações do código " + std::to_string(l.codigo));
    if (l.codigo < stores::firstCode(stores::Family::T50000)) {
      w.Label15->setCaption(workspace::FormatarNumero(static_cast<double>(l.estoque), workspace::kFormatoQuantidade));
      continue;
    }
    const TabelaPromocao* t = workspace::TabelaDoCodigo(l.codigo);
    if (!t) continue;
    ui::CheckBox& caixa = w.check(t->caixa);
    caixa.setChecked(ProdutoEmPromocao(w, l.codigo));
    w.label(t->rotulo).setCaption(std::to_string(l.codigo));
    auto coluna = [&l](const std::string& nome) {
      const int i = nome.back() - '1';
      return nome.rfind("Bravon", 0) == 0 ? l.bravon[i] : static_cast<double>(l.quant[i]);
    };
    for (const auto* campos : {&t->precos, &t->quantidades})
      for (const CampoTabela& c : *campos) {
        w.num(c.campo).setValue(coluna(c.coluna));
        w.control(c.campo).setEnabled(caixa.checked());
      }
    if (t->nome == "50000" || t->nome == "70000") w.control(t->rotulo).setEnabled(caixa.checked());
  }
  w.Panel1->setVisible(false);
}

}  // namespace promotions
