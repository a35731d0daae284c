#include "batch/ListFolder.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/Date.h"

namespace batch {

namespace {

#ifdef _WIN32
constexpr char kSeparador = '\\';
#else
constexpr char kSeparador = '/';
#endif

std::string comSeparador(std::string pasta) {
  if (pasta.empty() || (pasta.back() != '/' && pasta.back() != '\\')) pasta += kSeparador;
  return pasta;
}

}  // namespace

std::string pastaListas() {
  if (const char* definida = std::getenv("PRELVANTO_LISTAS"); definida && *definida)
    return comSeparador(definida);
#ifdef _WIN32
  return "c:\\ListaCalculo\\";
#else
  const char* home = std::getenv("HOME");
  return comSeparador(std::string(home && *home ? home : ".") + "/ListaCalculo");
#endif
}

std::string criarPastaListas() {
  const std::string pasta = pastaListas();
  std::error_code ec;
  std::filesystem::create_directories(pasta, ec);
  if (ec || !std::filesystem::is_directory(pasta, ec))
    throw ListFolderError("Não foi possível criar a pasta " + pasta + ": " +
                          (ec ? ec.message() : std::string("já existe um arquivo com esse nome")));
  return pasta;
}

std::string arquivoDaLista(const std::string& nome) {
  if (nome.find('/') != std::string::npos || nome.find('\\') != std::string::npos ||
      nome.find("..") != std::string::npos)
    throw ListFolderError("O nome \"" + nome + "\" não pode conter \"/\", \"\\\" nem \"..\": a lista seria " +
                          "gravada fora da pasta " + pastaListas());
  return pastaListas() + nome + ".xml";
}

std::string arquivoCalcTemp() { return pastaListas() + "CalcTemp.xml"; }

std::string newUndoFileName(const std::string& store) {
  const platform::DateTime t = platform::DateTime::now();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.date.year, t.date.month, t.date.day, t.hour,
                t.minute, t.second);
  std::string clean;
  for (char c : store) clean += (std::isalnum(static_cast<unsigned char>(c)) || c == '-') ? c : '_';
  const std::string base = pastaListas() + "Desfazer-" + clean + "-" + stamp;
  std::string name = base + ".txt";
  for (int n = 2; std::filesystem::exists(name); ++n) name = base + "-" + std::to_string(n) + ".txt";
  return name;
}

}  // namespace batch
