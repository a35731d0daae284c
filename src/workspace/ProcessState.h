#pragma once
// The state every window of the plug-in shares: one set per process, empty
// when the library loads. One flat struct, its members grouped by the part
// of the plug-in that sets them (the comments below name the groups). What
// belongs to the product a window loaded is that window's (TFormPrincipal).
#include <array>
#include <string>
#include <vector>

#include "stores/StoreRegistry.h"

namespace workspace {

// What a product load keeps of the loaded product (read by pricing, save
// run, promotions). Each window holds its own (TFormPrincipal::produto): a
// product loaded in one window belongs to that window.
struct ProductAttributes {
  int Origem = 0;
  std::string Filo, CST_ICMS, CST_PIS, Classe, Nome;
  double Ipi_Saida = 0;
  double Preco1_NR = 0;
  double Custo_Filial = 0;
  std::string cod50, cod60, cod70, cod80, cod90;
  bool ProdutoGraxaOleo = false, ProdutoBicicletaKit = false, ProdutoBikeEletrica = false,
       ProdutoTinta = false, ProdutoPneu = false, ProdutoCamara = false,
       ProdutoPneuCamara = false, ProdutoBikeUsada = false;
  double IcmsEntradaPadrao = 0;
};

// The loaded product's five flags and ABC class.
struct ProductFlags {
  int Flag1 = 0, Flag2 = 0, Flag3 = 0, Flag4 = 0, Flag5 = 0;
  std::string FlagAbc;
};

// A value a tax field had when it last got and lost the focus.
struct ValorDigitado {
  double AoEntrar = 0;
  double AoSair = 0;
};

struct TypedValues {
  ValorDigitado IPI_Input, Substituicao, ICMS_Input;
  double IcmsSaidaDigitado = 0;
};

struct ProcessState {
  // Boundary and routing.
  int IdBiblioteca = 0;
  std::string BancoRetorno;
  std::string LojaAtual;
  // Database path per store registry row, then the support path.
  std::array<std::string, stores::kStoreCount> storePaths{};
  std::string supportPath;

  // Workspace and batch flags.
  bool DadosAlterados = false;
  bool ProdutoCarregado = false;
  bool EmLote = false;
  bool SemConfirmacao = false;
  bool PermiteCalculo50000 = false;
  bool ForaEstadoFeito = false;

  TypedValues digitado;

  // Batch list.
  bool LoteExecutar = false;
  bool LoteCalcular = false;
  std::string UltimaPlanilha;
};

// The one instance of the process.
ProcessState& state();
// Back to the state of a freshly loaded library (tests).
void resetState();

}  // namespace workspace
