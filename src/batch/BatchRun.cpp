#include "batch/BatchRun.h"

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "batch/BatchWrites.h"
#include "batch/ListFolder.h"
#include "batch/TFrmLote.h"
#include "batch/TFrmProgressoLote.h"
#include "persist/UndoFile.h"
#include "persist/UndoRecorder.h"
#include "dataset/DatasetError.h"
#include "dataset/ListFile.h"
#include "db/DbError.h"
#include "promotions/ProductFlags.h"
#include "stores/ProductFamily.h"
#include "stores/StoreRegistry.h"
#include "ui/FrontEnd.h"
#include "workspace/ProcessState.h"
#include "workspace/TFormPrincipal.h"

namespace batch {

namespace {

using workspace::TFormPrincipal;

std::string& lastUndoFileSlot() {
  static std::string file;
  return file;
}

enum class Modo { Calculo, Precos, Flags };

// The error of a list row, passed on with the row and its code in front of
// its text (the error's kind, and a database error's codes, kept).
[[noreturn]] void relancarComALinha(int numero, long long codigo) {
  const std::string onde = "Linha " + std::to_string(numero) + " da lista, código " + std::to_string(codigo) + ": ";
  try {
    throw;
  } catch (const db::DbError& e) {
    throw db::DbError(onde + e.what(), e.gdsCodes(), e.sqlCode());
  } catch (const dataset::DatasetError& e) {
    throw dataset::DatasetError(onde + e.what());
  }
}

// Puts the connection on the database of the store picked in eLojas when it
// is elsewhere.
void voltarParaLoja(TFormPrincipal& w) {
  const int i = stores::storeIndex(w.eLojas->text());
  if (i < 0) return;
  const std::string& banco = workspace::state().storePaths[i];
  if (banco.empty() || (w.AIBVOQ.connected() && w.AIBVOQ.databaseName() == banco)) return;
  w.ConectarLoja();
}

// While the rows run: Esc in the main window asks to stop the run instead of
// going to eCodigo (which would clear the row being calculated).
class EscPedeParada {
 public:
  EscPedeParada(TFormPrincipal& w, TFrmProgressoLote& progresso) : w_(w), anterior_(w.onKeyDown) {
    w_.onKeyDown = [this, &progresso](ui::Form& f, ui::Key& key, ui::Shift shift) {
      if (key == ui::Key::Escape) {
        key = ui::Key::None;
        progresso.PedirParada();
        return;
      }
      if (anterior_) anterior_(f, key, shift);
    };
  }
  ~EscPedeParada() { w_.onKeyDown = anterior_; }
  EscPedeParada(const EscPedeParada&) = delete;
  EscPedeParada& operator=(const EscPedeParada&) = delete;

 private:
  TFormPrincipal& w_;
  std::function<void(ui::Form&, ui::Key&, ui::Shift)> anterior_;
};

// The progress window, shown while the rows run and hidden in every case.
class JanelaDeProgresso {
 public:
  JanelaDeProgresso() { ui::frontEnd().show(janela, nullptr); }
  ~JanelaDeProgresso() {
    try {
      janela.setVisible(false);
      ui::frontEnd().hide(janela);
      ui::frontEnd().forget(janela);
    } catch (...) {
    }
  }
  TFrmProgressoLote janela;
};

class CalculoEmLote {
 public:
  explicit CalculoEmLote(TFormPrincipal& w) : w_(w), st_(workspace::state()) {}
  void executar();

 private:
  void processarLinha(int numero, int total);
  void modoCalculo(int numero, int total, bool regra, double& lucro, double& custo, bool& gravado);
  void modoPrecos(int numero, int total, bool regra, bool& gravado);
  void status(const std::string& texto);
  std::string texto(const char* campo) { return copia_->field(campo).asString(); }
  double valor(const char* campo) { return copia_->field(campo).asFloat(); }

  TFormPrincipal& w_;
  workspace::ProcessState& st_;
  std::unique_ptr<dataset::Table> copia_;
  Modo modo_ = Modo::Flags;
  bool naoCalcular_ = false, lucroNegativo_ = false;
  TFrmProgressoLote* progresso_ = nullptr;
};

void CalculoEmLote::status(const std::string& t) {
  w_.Label8->setCaption(t);
  if (progresso_) progresso_->MostrarProgresso(t);
  ui::dialogs().processMessages();
}

void CalculoEmLote::executar() {
  lastUndoFileSlot().clear();
  st_.EmLote = true;
  w_.AtualizarTabela = false;
  std::string loja = w_.eLojas->text();
  if (loja == "ESTROVAL") loja = "ESTROVA";

  {
    voltarParaLoja(w_);
    TFrmLote lista(w_.AIBVOQ);
    lista.EmpresaLote = loja;
    lista.btCalcular->setEnabled(false);
    st_.LoteCalcular = false;
    st_.LoteExecutar = false;
    lista.showModal();

    // The list window goes with this block: its rows are moved, not copied,
    // so that a long list is held once.
    copia_ = std::make_unique<dataset::Table>(lista.csDados.fields());
    copia_->replaceRows(lista.csDados.takeRows());
    w_.AtualizarTabela = false;
    naoCalcular_ = lista.eNaoCalcular->checked();
    lucroNegativo_ = lista.eLucroNegativo->checked();
  }
  voltarParaLoja(w_);
  modo_ = !st_.LoteCalcular ? Modo::Flags : (naoCalcular_ ? Modo::Precos : Modo::Calculo);

  const int total = copia_->recordCount();
  if (total == 0 || !st_.LoteExecutar) {
    st_.EmLote = false;
    w_.eCodigo->setFocus();
    return;
  }
  ui::MessageBoxRequest pergunta;
  pergunta.caption = "Confirmação";
  pergunta.icon = ui::MsgIcon::Confirmation;
  pergunta.buttons = {ui::MsgButton::Yes, ui::MsgButton::No};
  pergunta.defaultButton = ui::MsgButton::No;
  pergunta.text = naoCalcular_ ? "Deseja apena atualizar os preços de todos os " + std::to_string(total) + " itens?"
                               : "Deseja calcular todos os " + std::to_string(total) + " itens?";
  if (ui::dialogs().messageBox(pergunta) != ui::MsgButton::Yes) {
    st_.EmLote = false;
    w_.eCodigo->setFocus();
    return;
  }
  copia_->first();
  if (copia_->field("Empresa").asString() != loja) {
    st_.EmLote = false;
    ui::dialogs().information("Cálculo não realizado.");
    w_.eCodigo->setFocus();
    return;
  }

  // The question's box activated the main window again, which puts the
  // connection back on the host's database.
  voltarParaLoja(w_);
  int feitas = 0;
  try {
    w_.eRodape->setChecked(false);
    st_.SemConfirmacao = true;

    persist::UndoHeader cabecalho{w_.eLojas->text(), w_.AIBVOQ.databaseName(), platform::DateTime::now()};
    const std::string arquivo = newUndoFileName(cabecalho.store);
    criarPastaListas();
    persist::UndoFileWriter desfazer(arquivo, cabecalho);
    persist::UndoRecorder gravador(cabecalho.database, w_.AIBVOQ.params(), desfazer);

    JanelaDeProgresso janela;
    progresso_ = &janela.janela;
    EscPedeParada esc(w_, janela.janela);
    copia_->first();
    while (!copia_->eof()) {
      // Any activation of the main window meanwhile (a box, the progress
      // window closed) has put the connection on the host's database.
      voltarParaLoja(w_);
      const long long codigo = copia_->field("Codigo").asInteger();
      gravador.beforeRow(feitas + 1, codigo);
      try {
        processarLinha(feitas + 1, total);
      } catch (...) {
        // What the row wrote before the error stays written: it goes into
        // the undo file, which is then whole.
        try {
          gravador.afterRow();
          desfazer.finish();
          lastUndoFileSlot() = arquivo;
        } catch (...) {
        }
        relancarComALinha(feitas + 1, codigo);
      }
      gravador.afterRow();
      ++feitas;
      copia_->next();
      if (janela.janela.paradaPedida()) break;
    }
    desfazer.finish();
    lastUndoFileSlot() = arquivo;
    progresso_ = nullptr;
  } catch (...) {
    progresso_ = nullptr;
    st_.EmLote = false;
    st_.SemConfirmacao = false;
    throw;
  }

  if (feitas < total) {
    // Stopped: the rows done are the result of the run.
    dataset::RowStore linhas = copia_->takeRows();
    linhas.truncate(feitas);
    copia_->replaceRows(std::move(linhas));
  }
  w_.Label8->setCaption("");
  st_.EmLote = false;
  criarPastaListas();
  dataset::writeListFile(arquivoCalcTemp(), *copia_);
  // Nothing reads the working copy after it is in the file: it goes before
  // the review window reads the file, so that a long list is held once.
  copia_.reset();

  {
    TFrmLote revisao(w_.AIBVOQ);
    revisao.DBGrid1->setColumnVisible("Perc", false);
    dataset::loadListFile(arquivoCalcTemp(), revisao.csDados);
    revisao.DBGrid1->refresh();
    revisao.btCalcular->setEnabled(false);
    revisao.showModal();
  }

  copia_.reset();
  w_.btGravar->setEnabled(false);
  w_.AtualizarTabela = false;
  st_.SemConfirmacao = false;
  w_.eRodape->setChecked(true);
  w_.eCodigo->setFocus();
}

void CalculoEmLote::processarLinha(int numero, int total) {
  bool gravado = false;
  const bool regra = copia_->field("RegraPrecoCalculo").asBoolean();
  const long long codigo = copia_->field("Codigo").asInteger();
  copia_->edit();

  std::array<std::string, 5> flags;
  bool semFlags = true;
  for (int i = 0; i < 5; ++i) {
    flags[i] = copia_->field(("Flag" + std::to_string(i + 1)).c_str()).asString();
    semFlags = semFlags && flags[i].empty();
  }
  const std::string abc = texto("ABC");
  if (!(semFlags && abc == "-")) {
    promotions::GravarFlags(w_, codigo, flags[0], flags[1], flags[2], flags[3], flags[4], abc);
    gravado = true;
  }
  if (texto("Tabela") == "N") RetirarTabela(w_, codigo);
  const std::string quantidade = texto("Quantidade");
  if (naoCalcular_ && !quantidade.empty()) GravarQuantidade(w_, codigo, dataset::parseInteger(quantidade));

  if (modo_ == Modo::Calculo) {
    double lucro = 0, custo = 0;
    modoCalculo(numero, total, regra, lucro, custo, gravado);
  } else if (modo_ == Modo::Precos) {
    modoPrecos(numero, total, regra, gravado);
  }
  copia_->field("Calculado").setString(gravado ? "SIM" : "NÃO");
  copia_->post();
}

void CalculoEmLote::modoCalculo(int numero, int total, bool regra, double& lucro, double& custo, bool& gravado) {
  const long long codigo = copia_->field("Codigo").asInteger();
  status("Calculando o código " + std::to_string(codigo) + " registro " + std::to_string(numero) + "/" +
         std::to_string(total));
  const double preco2 = valor("NovoPreco2") > 0 ? valor("NovoPreco2") : valor("Preco2");

  w_.eCodigo->setText(std::to_string(codigo));
  w_.eCodigo->setFocus();
  w_.eData->setFocus();
  w_.eDataEntrada->setFocus();
  w_.eNF->setFocus();
  w_.ePedido->setFocus();

  const std::string quantidade = texto("Quantidade");
  if (!quantidade.empty()) {
    std::vector<ui::NumericEdit*> campos;
    using stores::Family;
    if (stores::inFamily(codigo, Family::T50000)) campos = {w_.eQde501, w_.eQde502, w_.eQde503};
    else if (stores::inFamily(codigo, Family::T60000)) campos = {w_.eQde60};
    else if (stores::inFamily(codigo, Family::T70000)) campos = {w_.eQde701, w_.eQde702, w_.eQde703, w_.eQde704};
    else if (stores::inFamily(codigo, Family::T80000)) campos = {w_.eQde80};
    for (ui::NumericEdit* c : campos) c->setText(quantidade);
  }

  w_.VlCalculado2->setFocus();
  w_.VlCalculado2->setValue(preco2);
  const std::pair<ui::NumericEdit*, const char*> niveis[] = {{w_.VlCalculado1, "NovoPreco1"},
                                                             {w_.VlCalculado3, "NovoPreco3"},
                                                             {w_.VlCalculado4, "NovoPreco4"},
                                                             {w_.VlBalcao5, "NovoPreco5"},
                                                             {w_.VlBalcao6, "NovoPreco6"}};
  for (auto [campo, novo] : niveis) {
    campo->setFocus();
    if (!regra && valor(novo) > 0) campo->setValue(valor(novo));
  }

  lucro = w_.eLucro->value();
  custo = w_.eCusto->value();
  copia_->field("Lucro").setFloat(lucro);
  copia_->field("CustoSaida").setFloat(custo);
  gravado = true;
  if (!lucroNegativo_ && !(lucro > 0)) {
    gravado = false;
  } else if (preco2 > 0) {
    w_.btGravar->setEnabled(true);
    w_.GravarCalculo();
  } else {
    gravado = false;
  }
}

void CalculoEmLote::modoPrecos(int numero, int total, bool regra, bool& gravado) {
  const long long codigo = copia_->field("Codigo").asInteger();
  w_.AtualizarTabela = false;
  status("Definindo preços para o código " + std::to_string(codigo) + " registro " + std::to_string(numero) + "/" +
         std::to_string(total));
  gravado = false;
  if (regra) {
    if (valor("NovoPreco2") > 0) {
      DefinirPrecosRegra(w_, codigo, valor("NovoPreco2"));
      w_.AtualizarTabela = true;
      gravado = true;
    }
  } else {
    std::array<double, 6> precos{};
    bool todos = true;
    for (int i = 0; i < 6; ++i) {
      const std::string n = std::to_string(i + 1);
      const double novo = copia_->field("NovoPreco" + n).asFloat();
      precos[i] = novo > 0 ? novo : copia_->field("Preco" + n).asFloat();
      todos = todos && precos[i] > 0;
    }
    if (todos) {
      DefinirPrecos(w_, codigo, precos);
      w_.AtualizarTabela = true;
      gravado = true;
    }
  }
  if (w_.AtualizarTabela && texto("Tabela") == "S") GravarTabelaLote(w_, codigo, copia_->field("CodRef").asInteger());
}

}  // namespace

void CalcularEmLote(TFormPrincipal& w) {
  try {
    CalculoEmLote(w).executar();
  } catch (...) {
    // Every way out by an error leaves the batch flags clear.
    workspace::state().EmLote = false;
    workspace::state().SemConfirmacao = false;
    throw;
  }
}

const std::string& lastUndoFile() { return lastUndoFileSlot(); }

}  // namespace batch
