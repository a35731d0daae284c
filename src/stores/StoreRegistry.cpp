#include "stores/StoreRegistry.h"

#include <cstdlib>
#include <stdexcept>

#ifndef PRELVANTO_DEFAULT_DB_SERVER
#define PRELVANTO_DEFAULT_DB_SERVER "localhost"
#endif

namespace stores {

int indiceLoja(std::string_view codigo) {
  for (int i = 0; i < kNumLojas; ++i)
    if (kLojas[i].codigo == codigo) return i;
  return -1;
}

std::string servidorPadrao() {
  if (const char* env = std::getenv("PRELVANTO_DB_SERVER")) return env;
  return PRELVANTO_DEFAULT_DB_SERVER;
}

std::string caminhoNoServidor(std::string_view caminho) {
  const std::string servidor = servidorPadrao();
  if (servidor.empty()) return std::string(caminho);
  return servidor + ":" + std::string(caminho);
}

std::string caminhoPadraoLoja(int indice) {
  if (indice < 0 || indice >= kNumLojas) throw std::out_of_range("store index");
  return caminhoNoServidor(kLojas[indice].caminho);
}

std::string caminhoPadraoSuporte() { return caminhoNoServidor(kCaminhoSuporte); }

}  // namespace stores
