#pragma once
// The main window: its controls (created from its form file), its
// connection objects and window state. Every named routine of the window is
// a method here; each delegates to the subsystem folder that holds its
// behaviour (plugin/, stores/, workspace/, pricing/, persist/, promotions/,
// batch/), so a reader finds every name where it is expected.
#include <string>
#include <vector>

#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "ui/Form.h"

namespace workspace {

class TFormPrincipal : public ui::Form {
 public:
  TFormPrincipal();
  ~TFormPrincipal() override;

  // Connection objects.
  db::Database AIBVOQ;
  db::Transaction Tra_Geral{AIBVOQ};
  db::Query Qry_Geral{Tra_Geral};
  db::Transaction traGeral{AIBVOQ};
  db::Query qryGeral{traGeral};
  db::Transaction tra_Geral2{AIBVOQ};
  db::Query qry_Geral2{tra_Geral2};

  // Window state.
  std::string UsuarioAtual;
  bool PermiteCalculo = false;
  bool PermitePromocoes = false;
  bool PermiteNegativo = false;
  bool AtualizarTabela = false;
  std::vector<std::string> PromocoesProtegidas;

  // Window events (plugin/).
  void FormCreate();
  void FormActivate();
  void FormClose();
  void FormKeyDown(ui::Key& key, ui::Shift shift);
  void eRodapeClick();

  // Store routing and rights (stores/).
  void LerConfiguracao();
  void ConectarLoja();
  void eLojasClick();
  bool VerificarPermissao50000();
  bool VerificarPermissaoCalculo();
  bool VerificarPermissaoPromocoes();
  bool VerificarPermissaoNegativo();

  // Error report (plugin/).
  void TratarErro(const std::exception& e);

  // Workspace (workspace/): declared by the workspace files as they land.
  void LimparCampos();
  void LimparRodape();
  void DesativarPromocoes();
  void AtivarPromocoes();
  void AtualizarBotoes();
  void MostrarStatus(const std::string& text);

  // Pricing (pricing/).
  void CalcularPrecos();
  // Save run (persist/).
  void GravarCalculo();
};

}  // namespace workspace
