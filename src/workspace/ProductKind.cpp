/*
 * Derives the kind flags from plain text searches in the caption and name and from one class id.
 * The kinds are not exclusive, so several flags can be true for one product.
 */
#include "workspace/ProductKind.h"

namespace workspace {

namespace {
bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }
}  // namespace

void ClassifyProduct(const std::string& caption, const std::string& nome, long long classId,
                        workspace::ProductAttributes& p) {
  p.ProdutoBikeUsada = classId == kUsedBikeClass;
  p.ProdutoGraxaOleo = contains(caption, "GRAXA") || contains(caption, "OLEO");
  p.ProdutoBikeEletrica = contains(caption, "BICICLETA") && contains(caption, "ELETRICA");
  // An electric bicycle sets this flag as well, since its caption also contains "BICICLETA".
  p.ProdutoBicicletaKit = contains(caption, "BICICLETA") || contains(caption, "KIT MONT");
  p.ProdutoTinta = contains(caption, "TINTA");
  // Only the start of the name counts: "PNEU ARO 29" is a tyre, "KIT PNEU" is not.
  p.ProdutoPneu = startsWith(nome, "PNEU");
  p.ProdutoCamara = startsWith(nome, "CAMARA");
  p.ProdutoPneuCamara = p.ProdutoPneu || p.ProdutoCamara;
}

}  // namespace workspace
