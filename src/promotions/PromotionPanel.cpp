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

}  // namespace promotions

namespace workspace {

using promotions::CliqueTabela;

void TFormPrincipal::cb50000Click(ui::Control&) { CliqueTabela(*this, promotions::tabela("50000")); }
void TFormPrincipal::cb60000Click(ui::Control&) { CliqueTabela(*this, promotions::tabela("60000")); }
void TFormPrincipal::cb70000Click(ui::Control&) { CliqueTabela(*this, promotions::tabela("70000")); }
void TFormPrincipal::cb80000Click(ui::Control&) { CliqueTabela(*this, promotions::tabela("80000")); }
void TFormPrincipal::cb90000Click(ui::Control&) { CliqueTabela(*this, promotions::tabela("90000")); }

// A mouse press on a box: the click that follows is a person's and acts.
void TFormPrincipal::cb50000MouseDown(ui::Control&, ui::MouseButton, ui::Shift, int, int) {
  workspace::state().ProdutoCarregado = true;
}
void TFormPrincipal::cb60000MouseDown(ui::Control&, ui::MouseButton, ui::Shift, int, int) {
  workspace::state().ProdutoCarregado = true;
}
void TFormPrincipal::cb70000MouseDown(ui::Control&, ui::MouseButton, ui::Shift, int, int) {
  workspace::state().ProdutoCarregado = true;
}
void TFormPrincipal::cb80000MouseDown(ui::Control&, ui::MouseButton, ui::Shift, int, int) {
  workspace::state().ProdutoCarregado = true;
}
void TFormPrincipal::cb90000MouseDown(ui::Control&, ui::MouseButton, ui::Shift, int, int) {
  workspace::state().ProdutoCarregado = true;
}

// A code label (in the row or in a block of the general footer): the code
// the clicked label shows into eCodigo, so Enter loads the table product.
// A block's label shows its store's code; the row's labels are empty while
// the general footer shows.
namespace {
void carregarCodigo(TFormPrincipal& w, const ui::Control& rotulo) {
  w.eCodigo->setText(rotulo.caption());
  w.eCodigo->setFocus();
}
}  // namespace
void TFormPrincipal::Label84Click(ui::Control& Sender) { carregarCodigo(*this, Sender); }
void TFormPrincipal::Label90Click(ui::Control& Sender) { carregarCodigo(*this, Sender); }
void TFormPrincipal::Label106Click(ui::Control& Sender) { carregarCodigo(*this, Sender); }
void TFormPrincipal::Label118Click(ui::Control& Sender) { carregarCodigo(*this, Sender); }
void TFormPrincipal::Label121Click(ui::Control& Sender) { carregarCodigo(*this, Sender); }

void TFormPrincipal::DesativarPromocoes() {
  for (const TabelaPromocao& t : TabelasPromocao()) {
    ui::CheckBox& caixa = check(t.caixa);
    caixa.setChecked(false);
    CliqueTabela(*this, t);
    caixa.setEnabled(false);
    control(t.rotulo).setEnabled(false);
  }
  for (const std::string& campo : CamposDaLinha()) control(campo).setEnabled(false);
}

void TFormPrincipal::AtivarPromocoes() {
  workspace::state().ProdutoCarregado = false;
  for (const TabelaPromocao& t : TabelasPromocao()) {
    for (const auto* campos : {&t.precos, &t.quantidades})
      for (const CampoTabela& c : *campos) control(c.campo).setEnabled(true);
    control(t.caixa).setEnabled(true);
    control(t.rotulo).setEnabled(true);
  }
}

void TFormPrincipal::CarregarPromocoes() {
  struct Linha {
    long long codigo;
    double bravon[4];
    long long quant[4];
    long long estoque;
  };
  db::restartForReading(Qry_Geral, Tra_Geral);
  Qry_Geral.setSql(promotions::kProdutosDaReferencia);
  Qry_Geral.param("Codigo").setInt(CodigoReferencia(*this));
  Qry_Geral.open();
  std::vector<Linha> linhas;
  for (; !Qry_Geral.eof(); Qry_Geral.next()) {
    Linha l{Qry_Geral.field("Codigo").asInt(), {}, {}, Qry_Geral.field("Estoque_Atual").asInt()};
    for (int i = 0; i < 4; ++i) {
      l.bravon[i] = Qry_Geral.field("Bravon" + std::to_string(i + 1)).asDouble();
      l.quant[i] = Qry_Geral.field("Quant" + std::to_string(i + 1)).asInt();
    }
    linhas.push_back(l);
  }
  Qry_Geral.close();

  workspace::state().ProdutoCarregado = false;
  for (const Linha& l : linhas) {
    MostrarStatus("Rodapé... Informações do código " + std::to_string(l.codigo));
    if (l.codigo < stores::firstCode(stores::Family::T50000)) {
      Label15->setCaption(FormatarNumero(static_cast<double>(l.estoque), kFormatoQuantidade));
      continue;
    }
    const TabelaPromocao* t = TabelaDoCodigo(l.codigo);
    if (!t) continue;
    ui::CheckBox& caixa = check(t->caixa);
    caixa.setChecked(promotions::ProdutoEmPromocao(*this, l.codigo));
    label(t->rotulo).setCaption(std::to_string(l.codigo));
    auto coluna = [&l](const std::string& nome) {
      const int i = nome.back() - '1';
      return nome.rfind("Bravon", 0) == 0 ? l.bravon[i] : static_cast<double>(l.quant[i]);
    };
    for (const auto* campos : {&t->precos, &t->quantidades})
      for (const CampoTabela& c : *campos) {
        num(c.campo).setValue(coluna(c.coluna));
        control(c.campo).setEnabled(caixa.checked());
      }
    if (t->nome == "50000" || t->nome == "70000") control(t->rotulo).setEnabled(caixa.checked());
  }
  Panel1->setVisible(false);
}

}  // namespace workspace
